#pragma once
// The match's music as a small state machine on the fixed tick: the low ambience at first, the
// high ambience for the last round, the match music in between, and the closing sting over the
// music once it plays.
#include "engine/core/Object.h"

namespace kyx {

class AudioSource;

enum class MusicManagerStates { lowAmbient = 0, highAmbient = 1, mediumAmbient = 2 };

class MusicManager : public Component {
  public:
    static inline MusicManager* instance = nullptr;
    MusicManagerStates state = MusicManagerStates::lowAmbient;
    bool playEndGameSound = false;

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void FixedUpdate() override;

    void StartHighAmbient() { state = MusicManagerStates::highAmbient; }
    void StartMediumMusic() { state = MusicManagerStates::mediumAmbient; }
    void PlayVictory();
    void PlayDefeat();
    void PlayTie();

  private:
    static void FadeOut(AudioSource* source);
    static void MoveVolume(AudioSource* source, float target, float factor);
};

}  // namespace kyx
