#pragma once
// The self-running parts on cards and effect templates: the selection glow, the frozen and
// protected status frames, the dissolve overlay, the screen copy of a UI card, the board smoke
// container and the growing smoke of the epic card screen.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/Card.h"

namespace kyx {
class ParticleSystem;
class SpriteRenderer;
class RectTransform;
struct Material;
struct Sprite;
}  // namespace kyx

class CommunityCard;

// The card's selection glow by its card's particle state: white and yellow glow, the rest none.
class CardParticleGeneric : public kyx::Component {
  public:
    CardParticleState cardParticleState = CardParticleState::none;
    CardParticleState lastCardParticleState = CardParticleState::none;
    std::vector<kyx::ParticleSystem*> particles;
    bool checkEnable = true;
    Card* relatedCard = nullptr;  // its state is followed each frame when set

    void Start() override;
    void Update() override;
    void UpdateParticle();
    void StopAllParticles();
    void PlayAllParticles();
};

enum class StatusAnimationTypes { AllyProtection = 0, Freeze = 1 };

// Frames of a frozen or protected status, one every initialTimer + 1 ticks, backwards when it ends.
class StatusAnimation : public kyx::Component {
  public:
    kyx::SpriteRenderer* rend = nullptr;
    CommunityCard* communityCard = nullptr;
    bool playedAlliesSound = false, playedFreezeSound = false;
    bool playSound = true;
    int initialTimer = 4;
    int changeFrameTimer = 0;
    std::vector<std::shared_ptr<kyx::Sprite>> animationFrames;
    StatusAnimationTypes animationType = StatusAnimationTypes::Freeze;
    int currentFrame = -1;
    kyx::GameObject* particles = nullptr;

    void Awake() override;
    void FixedUpdate() override;

  private:
    bool StatusOn() const;
    void ShowFrame();
};

// A one-second dissolve each time its object is enabled; it hides itself at the end.
class CommunityCardDissolve : public kyx::Component {
  public:
    kyx::Material* material = nullptr;
    float t = 0;

    void OnEnable() override;
    void Update() override;
};

// Copies the screen under a UI rectangle into a sprite, once, after the first frame.
class CardEffect : public kyx::Component {
  public:
    kyx::RectTransform* rectT = nullptr;
    kyx::SpriteRenderer* sprite = nullptr;
    int width = 0, height = 0;

    void Start() override;
};

// The board smoke container: stops its effects and removes itself once they are over.
class SmokeSpriteController : public kyx::Component {
  public:
    std::vector<kyx::ParticleSystem*> particleRender;
    void StopParticlesAndDelete();
    void Update() override;

  private:
    bool stopping_ = false;
    size_t watched_ = 0;                    // the effects listed when asked
    double nextCheck_ = 0, removeAt_ = -1;  // game time
};

// The epic screen's smoke image, growing up to maxSize.
class SmokeParticleGrow : public kyx::Component {
  public:
    float speed = 120;
    kyx::RectTransform* smokeRect = nullptr;
    bool canGrow = true;
    kyx::Vector2 minSize, maxSize{1050, 1050};

    void Start() override;
    void Update() override;
};

// A community card's glow (following its particle state) and its frozen and protected status
// frames, as the card's template carries them.
void DressCommunityCardEffects(CommunityCard& card);
