#pragma once
// The small self-running parts the effect templates carry: the instance mark that keeps the
// manager's references honest, the self-ending bursts, the pooled landing dust, the slot glows and
// the projectile motion.
#include <array>

#include "engine/core/Object.h"
#include "src/match/Card.h"

namespace kyx {
class ParticleSystem;
}

// On every effect instance the manager makes: its end tells the manager, so a destroyed object is
// never referenced. Instances that end by themselves do so once none of their effects is alive.
class BoardEffect : public kyx::Component {
  public:
    bool endsWhenDone = false;
    void Update() override;
    void OnDestroy() override;
};

// The trigger glow of a lasting-effect slot: a stop takes effect after a delay of frames.
class rowTriggerParticles : public kyx::Component {
  public:
    kyx::ParticleSystem* particleSystem = nullptr;
    int stopDelay = 20;
    bool StoppingParticleSystem = false;
    bool alreadyStopped = false;

    void Start() override;
    void Update() override;
    void StartParticles();
    void StopParticles();
};

// The glow of the four lasting-effect slots, coloured by the community card each slot's card drew.
class LastingEffectParticlesManager : public kyx::Component {
  public:
    static inline LastingEffectParticlesManager* instance = nullptr;
    std::array<kyx::Color, 8> communityColors{};
    kyx::Color noCommunityColor{0.8f, 0.8f, 0.85f, 0.6f};
    std::array<kyx::ParticleSystem*, 4> particles{};

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void Update() override;
};

// A line glow coloured by its state (set by whoever animates it).
class ParticleLineGeneric : public kyx::Component {
  public:
    CardParticleState state = CardParticleState::none;
    CardParticleState lastState = CardParticleState::none;
    kyx::ParticleSystem* particleSystem = nullptr;
    kyx::ParticleSystem* particleSystemChild = nullptr;

    void Start() override;
    void Update() override;
};

// A landing puff: back to the pool (parked, inactive) when done, or destroyed when it was an extra.
class ParticleCardDust : public kyx::Component {
  public:
    static constexpr kyx::Vector3 kParkPosition{1000, 0, 0};
    kyx::ParticleSystem* dust = nullptr;
    bool isInPool = false;

    void Start() override;
    void Update() override;
};

// A one-shot slash that removes itself once over.
class ParticleCardSlash : public kyx::Component {
  public:
    kyx::ParticleSystem* slash = nullptr;
    void Start() override;
    void Update() override;
};

enum class DirectionOfMovement { Horizontal = 0, Vertical = 1, Diagonal1 = 2, Diagonal2 = 3 };

// Projectile motion in the board's plane.
class GenericBulletMovement : public kyx::Component {
  public:
    DirectionOfMovement directionOfMovement = DirectionOfMovement::Horizontal;
    float speed = 0, acceleration = 0, gravity = 0;
    float speedX = 0, speedY = 0;

    void Start() override;
    void Update() override;
};
