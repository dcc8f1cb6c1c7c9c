#pragma once
// The game's clips and sources of one scene: short effects on demand for the match, the actions and
// the presentation, each on its own short-lived object so overlapping effects never cut each other
// off; the arena's loops and the closing sting for the music; the lesson voice-over.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {

class AudioClip;
class AudioSource;

class KyXSoundManager : public Component {
  public:
    static inline KyXSoundManager* instance = nullptr;

    float lowPitchRange = 0.95f;
    float highPitchRange = 1.3f;
    AudioSource* AmbientSource = nullptr;
    AudioSource* MusicSource = nullptr;
    AudioSource* HighAmbientSource = nullptr;
    AudioSource* EndGameSource = nullptr;
    AudioSource* voiceoverSource = nullptr;

    std::shared_ptr<AudioClip> cardDrawn, menuSound, menuSelect, cardSit, cardSitLight, cardUpLight,
        cardAllies, cardFreeze, blackSmoke, cardRez, cardSlash, menuClash, yourTurn, cardHammer, cardMinigun,
        cardBlink, cardHologram, victory, tie, defeat;
    std::vector<std::shared_ptr<AudioClip>> cardBlaster;
    RandomSource pitches{RandomSource::SeedFromClock()};  // sound only, never match logic

    // A manager on object with its five sources (tagged) and the clips from assets/sounds/.
    static KyXSoundManager* Create(GameObject* object);
    void Awake() override { instance = this; }
    void OnDestroy() override;

    // Puts the arena's three loops into the ambient, music and high-ambient sources.
    void LoadArena(const std::string& lowLoop, const std::string& musicLoop, const std::string& highLoop);

    // volume as given; a negative pitch draws one from the pitch range. Dropped while effects are muted.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch = -1);

    void PlayCardDrawnSound();
    void PlayMenuSelectSound();
    void PlayMenuSound();
    void PlayMenuClashSound();
    void PlayCardSitSound();
    void PlayCardSitLightSound();
    void PlayCardUpLightSound();
    void PlayBlackSmoreSound();
    void PlayCardSlashSound();
    void PlayCardRezSound();
    void PlayYourTurnSound();
    void PlayCardFreezeSound();
    void PlayCardAlliesSound();
    void PlayBlasterSound();
    void PlayMinugnSound();
    void PlayHammerSound();
    void PlayBlinkSound();
    void PlayHologramSound();
    void PlayCardMoveSound() {}
    void PlayCardMove2Sound() {}

    void PlayVoiceover(const std::shared_ptr<AudioClip>& clip);
    void StopVoiceover();
};

// A scene's own music: one looped source tagged "Music" (the settings set its level), playing.
AudioSource* CreateSceneMusic(const std::string& clipName);

// Removes its object after a delay of scaled game time.
class DestroyAfter : public Component {
  public:
    explicit DestroyAfter(double seconds) : seconds_(seconds) {}
    void Start() override;
    void Update() override;

  private:
    double seconds_, at_ = 0;
};

}  // namespace kyx
