/*
 * Plays button clicks through one shared AudioSource, which the registered singleton finds or adds
 * on its own object; until that exists, Play does nothing.
 */
#include "src/services/audio/ButtonClickSound.h"

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"

namespace kyx {

void ButtonsAudioSource::Awake() {
    if (!SingletonAwake()) return;
    audioSource = gameObject().GetComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<AudioSource>();
    audioSource->tag = "SFX";
}

void ButtonsAudioSource::OnDestroy() {
    // Only the registered instance clears the shared pointer, so a duplicate going away doesn't
    // silence the buttons.
    if (instance == this) audioSource = nullptr;
}

void ButtonClickSound::Play() {
    AudioSource* source = ButtonsAudioSource::audioSource;
    if (!source || !ButtonsAudioSource::instance) return;
    if (!ClickSound) ClickSound = Resources::Load<AudioClip>("sounds/buttonClick");
    source->pitch = ButtonsAudioSource::instance->pitches.Range(0.65f, 0.85f);
    source->PlayOneShot(ClickSound);
}

}  // namespace kyx
