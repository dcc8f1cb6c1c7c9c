/*
 * Runs small effect objects that watch their particle systems or move themselves, mostly by
 * polling in Update. Several remove their object once the effect is over, while pooled dust is
 * parked and switched off instead. The row effects take requests to start and stop, the lasting
 * effects follow the faction manager's cards, and the line effect follows its own state field. The
 * bullet sets its velocity in Start and integrates it each frame.
 */
#include "src/presentation/effects/EffectComponents.h"

#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "src/match/FactionManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/presentation/effects/ParticleManager.h"

using namespace kyx;

void BoardEffect::Update() {
    if (!endsWhenDone) return;
    // Looked up anew each frame; an object with no particle system left counts as finished and is
    // removed too.
    auto* effect = gameObject().GetComponentInChildren<ParticleSystem>();
    if (!effect || !effect->IsAlive()) GameObject::Destroy(&gameObject());
}

void BoardEffect::OnDestroy() {
    if (ParticleManager::instance) ParticleManager::instance->Forget(gameObject());
}

void rowTriggerParticles::Start() {
    if (!particleSystem) particleSystem = gameObject().GetComponent<ParticleSystem>();
}

// Carries out a stop asked for by StopParticles after its delay: ten updates only count down and
// the eleventh stops the emission. It acts once until StartParticles clears alreadyStopped.
void rowTriggerParticles::Update() {
    if (stopDelay > 0) {
        --stopDelay;
        return;
    }
    if (StoppingParticleSystem && !alreadyStopped) {
        if (particleSystem) particleSystem->Stop(false);
        StoppingParticleSystem = false;
        alreadyStopped = true;
    }
}

void rowTriggerParticles::StartParticles() {
    // Looked up here as well, since a caller may start the effect before Start has run.
    if (!particleSystem) particleSystem = gameObject().GetComponent<ParticleSystem>();
    if (particleSystem) particleSystem->Play();
    alreadyStopped = false;
}

// Does nothing unless the effect is emitting. Asking again during the delay, while it still emits,
// sets the count back to 10.
void rowTriggerParticles::StopParticles() {
    if (!particleSystem || !particleSystem->isEmitting()) return;
    StoppingParticleSystem = true;
    stopDelay = 10;
}

void LastingEffectParticlesManager::OnDestroy() {
    // Another manager that has taken over the instance is left in place.
    if (instance == this) instance = nullptr;
}

// Each effect belongs to the row card at the same index, so the order of the two lists must match.
// A row without a card or without a lasting effect, or a missing faction manager, has its effect
// stopped and emptied.
void LastingEffectParticlesManager::Update() {
    FactionManager* factions = FactionManager::instance;
    for (size_t i = 0; i < particles.size(); ++i) {
        ParticleSystem* effect = particles[i];
        if (!effect) continue;
        FactionCard* card = factions ? factions->rowEffectsCards[i] : nullptr;
        auto* lasting = card ? card->AsLastingEffect() : nullptr;
        if (lasting) {
            const auto colour = static_cast<size_t>(lasting->colorDrown);
            // The drawn colour is used only when the effect needs a draw and the colour has an
            // entry in the list; otherwise the neutral colour applies.
            effect->startColor = lasting->requiresDraw && colour < communityColors.size()
                                     ? communityColors[colour]
                                     : noCommunityColor;
            // Played only when idle, so an effect already running is not started again every
            // frame.
            if (!effect->isEmitting()) effect->Play();
        } else if (effect->isEmitting() || effect->particleCount() > 0) {
            effect->Stop();
            effect->Clear();
        }
    }
}

namespace {
void SetLineColour(ParticleSystem* effect, Color rgb, float alpha) {
    if (effect) effect->startColor = {rgb.r, rgb.g, rgb.b, alpha};
}
}  // namespace

void ParticleLineGeneric::Start() {
    if (!particleSystem) particleSystem = gameObject().GetComponent<ParticleSystem>();
    if (!particleSystemChild && !gameObject().children().empty())
        particleSystemChild = gameObject().children().front()->GetComponent<ParticleSystem>();
}

// Restarts the effect only when the state has changed. White, blue and red recolour it, the main
// system faint at alpha 0.22 and the first child stronger at 0.7; the remaining states restart it
// with the colours it had.
void ParticleLineGeneric::Update() {
    if (state != lastState && particleSystem) {
        particleSystem->Stop();
        Color rgb;
        bool recolour = true;
        switch (state) {
            case CardParticleState::white:
                rgb = {1, 1, 1};
                break;
            case CardParticleState::blue:
                rgb = {0, 0.3f, 1};
                break;
            case CardParticleState::red:
                rgb = {1, 0.26f, 0.26f};
                break;
            default:
                recolour = false;
        }
        if (recolour) {
            SetLineColour(particleSystem, rgb, 0.22f);
            SetLineColour(particleSystemChild, rgb, 0.7f);
        }
        particleSystem->Play();
    }
    lastState = state;
}

void ParticleCardDust::Start() {
    if (!dust) dust = gameObject().GetComponent<ParticleSystem>();
}

// Waits until the dust is over; a missing particle system counts as over. A pooled object is moved
// to the parking position, emptied and switched off, so its next use starts without old particles.
void ParticleCardDust::Update() {
    if (dust && dust->IsAlive()) return;
    if (!isInPool) GameObject::Destroy(&gameObject());
    transform().SetPosition(kParkPosition);
    if (dust) {
        dust->Stop();
        dust->Clear();
    }
    gameObject().SetActive(false);
}

void ParticleCardSlash::Start() {
    if (!slash) slash = gameObject().GetComponent<ParticleSystem>();
}

void ParticleCardSlash::Update() {
    if (!slash || !slash->IsAlive()) GameObject::Destroy(&gameObject());
}

// Turns the single speed into a velocity once; a later change of direction affects only the
// acceleration. The factor is about 1 / sqrt(2), so diagonals are as fast as straight shots: speed
// 10 gives 7.071 on each axis. Diagonal2 goes down in y.
void GenericBulletMovement::Start() {
    constexpr float k = 0.7071f;
    switch (directionOfMovement) {
        case DirectionOfMovement::Horizontal:
            speedX = speed, speedY = 0;
            break;
        case DirectionOfMovement::Vertical:
            speedX = 0, speedY = speed;
            break;
        case DirectionOfMovement::Diagonal1:
            speedX = k * speed, speedY = k * speed;
            break;
        case DirectionOfMovement::Diagonal2:
            speedX = k * speed, speedY = -k * speed;
            break;
    }
}

// Gravity acts on y in every direction, and the velocity is updated before the position. Vertical
// with speed 10, gravity 5, acceleration 2 and a step of 0.1 gives 10 - 0.5 + 0.2 = 9.7, so it
// moves 0.97. The movement is in the parent's space.
void GenericBulletMovement::Update() {
    constexpr float k = 0.7071f;
    const float dt = static_cast<float>(Time::deltaTime());
    speedY -= gravity * dt;
    switch (directionOfMovement) {
        case DirectionOfMovement::Horizontal:
            speedX += acceleration * dt;
            break;
        case DirectionOfMovement::Vertical:
            speedY += acceleration * dt;
            break;
        case DirectionOfMovement::Diagonal1:
            speedX += k * acceleration * dt;
            speedY += k * acceleration * dt;
            break;
        case DirectionOfMovement::Diagonal2:
            speedX += k * acceleration * dt;
            speedY -= k * acceleration * dt;
            break;
    }
    transform().localPosition += Vector3{speedX * dt, speedY * dt, 0};
}
