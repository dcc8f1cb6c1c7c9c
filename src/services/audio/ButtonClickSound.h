#pragma once
// Menu buttons click through one app-wide audio source, at a random low pitch.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/EventHandlers.h"

namespace kyx {

class AudioClip;
class AudioSource;

// The app-wide source for button clicks; the first one registers, later copies remove themselves.
class ButtonsAudioSource : public Singleton<ButtonsAudioSource> {
  public:
    static inline AudioSource* audioSource = nullptr;
    RandomSource pitches{RandomSource::SeedFromClock()};  // sound only, never match logic
    void Awake() override;
    void OnDestroy() override;
};

class ButtonClickSound : public Component, public IPointerClickHandler {
  public:
    std::shared_ptr<AudioClip> ClickSound;  // the shared click when none is set
    void OnPointerClick(PointerEventData&) override { Play(); }
    void Play();
};

}  // namespace kyx
