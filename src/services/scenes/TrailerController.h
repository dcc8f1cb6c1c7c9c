#pragma once
// The intro video of the first start: a first tap shows a hint, a second tap within 1.5 seconds
// skips it. Its end or skip stores "Trailer" and opens "Login"; later starts open "Login" as soon
// as no bundle transfer is under way.
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace kyx {

class AudioSource;
class VideoPlayer;

class TrailerController : public Component {
  public:
    static constexpr double kSecondTapSeconds = 1.5;
    static constexpr const char* kTrailerKey = "Trailer";

    VideoPlayer* video = nullptr;
    AudioSource* source = nullptr;
    GameObject* txtPressAgain = nullptr;
    bool pressedOneTime = false;
    double pressedStartTime = 0;
    bool playingTrailer = false;
    bool finishedTrailer = false;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ButtonPressed();
    void EndTrailer();
    void EndVideoPoint() { EndTrailer(); }

  private:
    Sequence CheckDownload();
    int endHandler_ = 0;
};

}  // namespace kyx
