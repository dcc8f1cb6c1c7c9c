/*
 * Two toggle buttons that compare their label each frame with the text the current mute calls for,
 * and act on a difference.
 */
#include "src/menus/MuteOptions.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {

namespace {

constexpr Color kMutedColor{1, 0.2f, 0.2f, 1};

// True when the label had to change.
bool ShowLabel(Text* label, bool muted, const char* mute, const char* unmute) {
    const char* wanted = muted ? unmute : mute;
    if (!label || label->text == wanted) return false;
    label->SetPlainText(wanted);
    label->color = muted ? kMutedColor : Color::White();
    return true;
}

}  // namespace

void MuteMusicOption::Awake() {
    // Without settings the switch starts unmuted.
    muted = SettingsManager::instance && SettingsManager::instance->musicMuted();
}

void MuteMusicOption::UpdateMusicSound() {
    // The label doubles as the change detector: the sources are written only in a frame where its
    // text changed, and not at all without a label.
    if (!ShowLabel(textMusic, muted, "Mute Music", "Unmute Music")) return;
    for (AudioSource* source : {audio1, audio2})
        if (source) source->mute = muted;
}

void MuteSfxOption::Start() {
    KyXButton::Start();
    muted = SettingsManager::instance && SettingsManager::instance->sfxMuted();
}

void MuteSfxOption::UpdateSfxSound() {
    ShowLabel(textMusic, muted, "Mute SFX", "Unmute SFX");
}

}  // namespace kyx
