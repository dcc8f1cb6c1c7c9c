#pragma once
// Fills a UI image from a picture on the web and fades it in. A download that fails leaves the
// image empty.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class Image;

class LoadImageFromWeb : public Component {
  public:
    static constexpr uint64_t kMaxPictureBytes = 8u << 20;
    static constexpr double kFadeSeconds = 0.5;

    std::string url;
    bool loadOnPlay = false;
    bool imageLoaded = false;
    Image* image = nullptr;  // its own image when not set

    void OnEnable() override;
    // Stores the URL and starts its download, stopping one that runs.
    void LoadImg(const std::string& newUrl);
    bool Downloading() const { return loadingRut_.Running(); }

  private:
    void Restart();
    Sequence Download(std::string pictureUrl);

    SequenceHandle loadingRut_;
};

}  // namespace kyx
