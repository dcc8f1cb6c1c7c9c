/*
 * Drives the match's loops and closing sting on each fixed tick, using the sources of the current
 * KyXSoundManager. Other code only sets the state or requests a sting; FixedUpdate then starts
 * silent sources and moves volumes a little per tick, so changes are heard as fades. A sting
 * request waits in playEndGameSound until the medium state can play it.
 */
#include "src/services/audio/MusicManager.h"

#include "engine/audio/Audio.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {
namespace {

// General 0.8 and music 0.5 give 0.4; with no settings manager the level is 1.
float Level() {
    const SettingsManager* s = SettingsManager::instance;
    return s ? s->generalVolume * s->musicVolume : 1;
}

void PlayIfSilent(AudioSource* source) {
    if (source && !source->isPlaying()) source->Play();
}

}  // namespace

void MusicManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Takes 1 % of the remaining volume per tick, so it slows down as it nears zero and would not
// reach it. The 0.005 threshold ends the tail: from volume 1 that is about 530 ticks, and a later
// tick stops the source.
void MusicManager::FadeOut(AudioSource* source) {
    if (!source) return;
    if (source->volume > 0.005f)
        source->volume += (0 - source->volume) * 0.01f;
    else if (source->isPlaying())
        source->Stop();
}

void MusicManager::MoveVolume(AudioSource* source, float target, float factor) {
    source->volume += (target - source->volume) * factor;
}

void MusicManager::FixedUpdate() {
    KyXSoundManager* sound = KyXSoundManager::instance;
    if (!sound) return;
    switch (state) {
        case MusicManagerStates::lowAmbient:
            PlayIfSilent(sound->AmbientSource);
            break;
        case MusicManagerStates::highAmbient:
            PlayIfSilent(sound->HighAmbientSource);
            FadeOut(sound->AmbientSource);
            FadeOut(sound->MusicSource);
            break;
        case MusicManagerStates::mediumAmbient: {
            FadeOut(sound->AmbientSource);
            AudioSource* music = sound->MusicSource;
            AudioSource* sting = sound->EndGameSource;
            // The music has to be running first. A sting requested while it is silent stays
            // flagged and plays on a later tick.
            if (music && !music->isPlaying()) {
                music->Play();
            } else if (music && sting) {
                if (playEndGameSound) {
                    playEndGameSound = false;
                    sting->Play();
                } else if (sting->isPlaying()) {
                    // While the sting sounds, the music closes 15 % of its gap to 2 % of the level
                    // each tick. At level 0.5 the target is 0.01, and a volume of 0.5 drops to
                    // 0.4265 on the first tick.
                    MoveVolume(music, Level() * 0.02f, 0.15f);
                } else if (sting->volume < 0.14f) {
                    MoveVolume(music, Level() * 0.15f, 0.15f);
                }
            }
            FadeOut(sound->HighAmbientSource);
            break;
        }
    }
}

// Only chooses the clip and raises the flag; FixedUpdate does the playing. A second result before
// that tick replaces the clip, and one sting is heard.
void MusicManager::PlayVictory() {
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->EndGameSource->clip = sound->victory;
    playEndGameSound = true;
}

void MusicManager::PlayDefeat() {
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->EndGameSource->clip = sound->defeat;
    playEndGameSound = true;
}

void MusicManager::PlayTie() {
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->EndGameSource->clip = sound->tie;
    playEndGameSound = true;
}

}  // namespace kyx
