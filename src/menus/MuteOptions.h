#pragma once
// The two legacy mute switches of the collider buttons: a press inverts the mute they show (the
// settings keep their volumes), and the label says what the next press does.
#include "src/menus/KyXButton.h"

namespace kyx {

class AudioSource;
class Text;

class MuteMusicOption : public KyXButton {
  public:
    bool muted = false;
    Text* textMusic = nullptr;
    AudioSource* audio1 = nullptr;  // the two sources it mutes
    AudioSource* audio2 = nullptr;

    void Awake() override;  // reads the settings' music mute
    void Update() override { UpdateMusicSound(); }
    void ButtonPressed() override { muted = !muted; }
    // Only a label that differs from the wanted one changes: the label, its colour and the sources.
    void UpdateMusicSound();
};

class MuteSfxOption : public KyXButton {
  public:
    bool muted = false;
    Text* textMusic = nullptr;

    void Start() override;  // reads the settings' effects mute
    void Update() override { UpdateSfxSound(); }
    void ButtonPressed() override { muted = !muted; }
    // Mutes nothing: the effects follow the settings' volume.
    void UpdateSfxSound();
};

}  // namespace kyx
