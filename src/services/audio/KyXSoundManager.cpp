/*
 * Builds a scene's audio sources and effect clips once, then plays sounds from them. An effect
 * goes through PlayOneShot, which checks the mute setting and puts the sound on a throwaway object
 * that DestroyAfter removes. The looped sources and the closing sting are only prepared here;
 * MusicManager starts them and moves the loops' volume. Create has to run before a voice-over
 * plays or an arena is loaded, because those methods use the source pointers without a check.
 */
#include "src/services/audio/KyXSoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {
namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return Resources::Load<AudioClip>("sounds/" + name);
}

// With no settings manager, effects count as audible.
bool EffectsMuted() {
    return SettingsManager::instance && SettingsManager::instance->sfxMuted();
}

AudioSource* Source(GameObject* owner, const char* name, const char* tag, bool loop) {
    GameObject* o = GameObject::Create(name, owner);
    auto* source = o->AddComponent<AudioSource>();
    source->tag = tag;
    source->loop = loop;
    return source;
}

}  // namespace

KyXSoundManager* KyXSoundManager::Create(GameObject* object) {
    auto* m = object->AddComponent<KyXSoundManager>();
    m->AmbientSource = Source(object, "AmbientSource", "Music", true);
    m->MusicSource = Source(object, "MusicSource", "Music", true);
    m->HighAmbientSource = Source(object, "HighAmbientSource", "Music", true);
    m->EndGameSource = Source(object, "EndGameSource", "SFX", false);
    m->voiceoverSource = Source(object, "VoiceoverSource", "Voiceover", false);
    // The sting's own level: under 0.14, so the music eases down to 15 % once it is over.
    m->EndGameSource->volume = 0.1f;
    m->cardDrawn = Clip("cardDrawn");
    m->menuSound = Clip("menuSound");
    m->menuSelect = Clip("menuSelect");
    m->cardSit = Clip("cardSit");
    m->cardSitLight = Clip("cardSitLight");
    m->cardUpLight = Clip("cardUpLight");
    m->cardAllies = Clip("cardAllies");
    m->cardFreeze = Clip("cardFreeze");
    m->blackSmoke = Clip("blackSmoke");
    m->cardRez = Clip("cardRez");
    m->cardSlash = Clip("cardSlash");
    m->menuClash = Clip("menuClash");
    m->yourTurn = Clip("yourTurn");
    m->cardHammer = Clip("cardHammer");
    m->cardMinigun = Clip("cardMinigun");
    m->cardBlink = Clip("cardBlink");
    m->cardHologram = Clip("cardHologram");
    m->victory = Clip("victory");
    m->tie = Clip("tie");
    m->defeat = Clip("defeat");
    // PlayBlasterSound draws from whatever this list holds, so a further variant needs only an
    // entry here.
    m->cardBlaster = {Clip("cardBlaster1"), Clip("cardBlaster2"), Clip("cardBlaster3")};
    return m;
}

void KyXSoundManager::OnDestroy() {
    // A newer manager may have taken instance in its own Awake before this one goes; the check
    // keeps that pointer intact.
    if (instance == this) instance = nullptr;
}

// Swaps the clips without starting them. MusicManager calls Play on a fixed tick when it finds the
// source of its current state silent.
void KyXSoundManager::LoadArena(const std::string& lowLoop, const std::string& musicLoop,
                                const std::string& highLoop) {
    AmbientSource->clip = Clip(lowLoop);
    MusicSource->clip = Clip(musicLoop);
    HighAmbientSource->clip = Clip(highLoop);
}

void KyXSoundManager::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    // Tested before an object is created, so a muted or missing sound leaves nothing behind to
    // clean up.
    if (EffectsMuted() || !clip) return;
    // Zero and above is used as given; a negative value, the default, varies repeated effects
    // within 0.95 to 1.3 unless the range fields were changed.
    if (pitch < 0) pitch = pitches.Range(lowPitchRange, highPitchRange);
    GameObject* temp = GameObject::Create("temp audio");
    auto* source = temp->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = false;
    source->Play();
    // The object must outlast its sound, and a pitch below 1 stretches it. A 2 s clip gets 2 *
    // 1.25 + 0.5 = 3 s, while at pitch 0.95 it plays for about 2.1 s.
    temp->AddComponent<DestroyAfter>(clip->length() * 1.25 + 0.5);
}

void KyXSoundManager::PlayCardDrawnSound() {
    PlayOneShot(cardDrawn, 1.0f);
}
void KyXSoundManager::PlayMenuSelectSound() {
    PlayOneShot(menuSelect, 1.0f);
}
void KyXSoundManager::PlayMenuSound() {
    PlayOneShot(menuSound, 0.2f);
}
void KyXSoundManager::PlayMenuClashSound() {
    PlayOneShot(menuClash, 0.4f);
}
void KyXSoundManager::PlayCardSitSound() {
    PlayOneShot(cardSit, 0.1f);
}
void KyXSoundManager::PlayCardSitLightSound() {
    PlayOneShot(cardSitLight, 0.4f);
}
void KyXSoundManager::PlayCardUpLightSound() {
    PlayOneShot(cardUpLight, 0.4f);
}
void KyXSoundManager::PlayBlackSmoreSound() {
    PlayOneShot(blackSmoke, 1.0f);
}
void KyXSoundManager::PlayCardSlashSound() {
    PlayOneShot(cardSlash, 0.25f);
}
void KyXSoundManager::PlayCardRezSound() {
    PlayOneShot(cardRez, 0.8f);
}
void KyXSoundManager::PlayYourTurnSound() {
    PlayOneShot(yourTurn, 0.5f);
}
void KyXSoundManager::PlayCardFreezeSound() {
    if (!EffectsMuted()) PlayOneShot(cardFreeze, 0.15f);
}
void KyXSoundManager::PlayCardAlliesSound() {
    if (!EffectsMuted()) PlayOneShot(cardAllies, 0.15f);
}
void KyXSoundManager::PlayBlasterSound() {
    // Keeps the index below from reaching into an empty list. A null entry needs no check here,
    // since PlayOneShot drops it.
    if (cardBlaster.empty()) return;
    PlayOneShot(cardBlaster[static_cast<size_t>(pitches.Range(0, static_cast<int>(cardBlaster.size())))],
                1.0f);
}
void KyXSoundManager::PlayMinugnSound() {
    PlayOneShot(cardMinigun, 1.0f);
}
void KyXSoundManager::PlayHammerSound() {
    PlayOneShot(cardHammer, 1.0f);
}
void KyXSoundManager::PlayBlinkSound() {
    PlayOneShot(cardBlink, 1.0f);
}
void KyXSoundManager::PlayHologramSound() {
    PlayOneShot(cardHologram, 1.0f);
}

void KyXSoundManager::PlayVoiceover(const std::shared_ptr<AudioClip>& clip) {
    // Stopping comes before the null check, so a line without a clip still silences the previous
    // one.
    voiceoverSource->Stop();
    if (!clip) return;
    voiceoverSource->clip = clip;
    const SettingsManager* s = SettingsManager::instance;
    // The two levels multiply: voice-over 0.5 and general 0.8 give 0.4. Without settings the clip
    // plays at full volume.
    voiceoverSource->volume = s ? s->voiceoverVolume * s->generalVolume : 1;
    voiceoverSource->Play();
}

void KyXSoundManager::StopVoiceover() {
    voiceoverSource->Stop();
}

AudioSource* CreateSceneMusic(const std::string& clipName) {
    auto* source = GameObject::Create("SceneMusic")->AddComponent<AudioSource>();
    source->tag = "Music";
    source->loop = true;
    source->clip = Clip(clipName);
    // Without a settings manager the source keeps its default volume.
    if (const SettingsManager* s = SettingsManager::instance)
        source->volume = s->generalVolume * s->musicVolume;
    source->Play();
    return source;
}

void DestroyAfter::Start() {
    // The deadline is fixed at Start, so the delay counts from there and not from construction.
    at_ = Time::time() + seconds_;
}

void DestroyAfter::Update() {
    if (Time::time() >= at_) GameObject::Destroy(&gameObject());
}

}  // namespace kyx
