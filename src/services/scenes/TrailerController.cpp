/*
 * Start either plays the video or, if the trailer key is already stored, waits in CheckDownload
 * and opens the login scene. A played video leaves through EndTrailer, reached from the end
 * handler, a second tap or a failed start. playingTrailer is what makes taps count.
 */
#include "src/services/scenes/TrailerController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/video/VideoPlayer.h"
#include "src/services/content/AssetBundleManager.h"

namespace kyx {

void TrailerController::Start() {
    OnEnable();  // the video may have been set after the component was added
    Engine* engine = Engine::Current();
    // Only the key's presence matters, not its value.
    if (engine && engine->store().HasKey(kTrailerKey)) {
        finishedTrailer = true;
        StartSequence(CheckDownload());
        return;
    }
    if (video) video->Play();
    if (!video || !video->isPlaying()) {
        // A clip that cannot play must not hold the start.
        Debug::LogError("The intro video cannot play; going on to the login");
        playingTrailer = true;
        EndTrailer();
        return;
    }
    if (source) source->Play();
    playingTrailer = true;
    Debug::Log("Intro video: playing");
}

void TrailerController::OnEnable() {
    // A zero endHandler_ means not subscribed, so the extra call from Start cannot add a second
    // handler.
    if (video && !endHandler_) endHandler_ = video->AddEndHandler([this](VideoPlayer&) { EndVideoPoint(); });
}

void TrailerController::OnDisable() {
    if (video && endHandler_) video->RemoveEndHandler(endHandler_);
    endHandler_ = 0;
}

void TrailerController::ButtonPressed() {
    // EndTrailer clears playingTrailer, so further taps cannot end the video twice.
    if (!playingTrailer) return;
    if (!pressedOneTime) {
        pressedOneTime = true;
        pressedStartTime = Time::time();
        if (txtPressAgain) txtPressAgain->SetActive(true);
    } else {
        Debug::Log("Intro video: skipped");
        EndTrailer();
    }
}

void TrailerController::Update() {
    // After a first tap at 10.0 seconds, the first frame past 11.5 hides the hint, and the next
    // tap counts as a first one again.
    if (pressedOneTime && Time::time() - pressedStartTime > kSecondTapSeconds) {
        if (txtPressAgain) txtPressAgain->SetActive(false);
        pressedOneTime = false;
    }
}

void TrailerController::EndTrailer() {
    if (video) video->Stop();
    if (source) source->Stop();
    Engine* engine = Engine::Current();
    if (engine) engine->store().SetInt(kTrailerKey, 1);
    playingTrailer = false;
    finishedTrailer = true;
    Debug::Log("Intro video: ended");
    gameObject().SetActive(false);
    if (engine) engine->LoadScene("Login");
}

Sequence TrailerController::CheckDownload() {
    // Checked anew each frame; with no bundle manager there is nothing to wait for and the login
    // scene loads at once.
    while (AssetBundleManager::instance && AssetBundleManager::instance->alreadyStartedDownload)
        co_await NextFrame();
    if (Engine* engine = Engine::Current()) engine->LoadScene("Login");
}

}  // namespace kyx
