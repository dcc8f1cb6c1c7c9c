#pragma once
// Plays a packed video clip into a texture on game time: each frame decodes up to the frame due at
// the playback time, and at the end of the clip the end handlers run once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/video/VideoDecoder.h"

namespace kyx {

class Texture;

class VideoPlayer : public Component {
  public:
    using EndHandler = std::function<void(VideoPlayer&)>;

    std::string clip;  // resource path under the assets folder, without extension
    bool playOnAwake = false;

    void Awake() override;
    void Update() override;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    double length() const { return decoder_.duration(); }
    // The picture of the current frame (null before the clip opened).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    int framesShown() const { return framesShown_; }

    // The end-of-clip event ("loop point reached"); handlers are removed by their id.
    int AddEndHandler(EndHandler handler);
    void RemoveEndHandler(int id);

  private:
    bool OpenClip();
    bool ShowNextFrame();

    VideoDecoder decoder_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::pair<int, EndHandler>> endHandlers_;
    int nextHandlerId_ = 1;
    bool playing_ = false;
    double time_ = 0;
    int framesShown_ = 0;
};

}  // namespace kyx
