/*
 * Turns the match's hook calls into calls on the scene's ParticleManager, so match code can ask
 * for board effects without knowing how they are made. Most methods fetch the current instance,
 * return quietly when there is none, and pass the position or row along. Two go another way:
 * camera shakes reach the Shaker on the main camera's object, and the board's effect mode goes to
 * CardHooks. The classes add no state of their own, so a manager can come and go between calls.
 */
#include "src/presentation/effects/EffectHooks.h"

#include "engine/render/Camera.h"
#include "src/match/CardHooks.h"
#include "src/match/GameManager.h"
#include "src/presentation/effects/CameraEffects.h"
#include "src/presentation/effects/Chains.h"
#include "src/presentation/effects/ParticleManager.h"

namespace {
ParticleManager* Manager() {
    // Read afresh on each call, because the instance changes as managers are enabled or destroyed.
    return ParticleManager::instance;
}

ChainData Data(const BoardActionHooks::Chain& c) {
    // The braces fill ChainData by position, so the order here has to follow ChainData's own.
    return {c.source, c.target, c.points, c.curvesLeft ? CurveDirection::Left : CurveDirection::Right,
            c.increment};
}
}  // namespace

void EffectBoardActionHooks::CastParticle(Particle particle, kyx::Vector3 at) {
    ParticleManager* m = Manager();
    if (!m) return;
    switch (particle) {
        case Particle::KillDust:
            m->CastKillDustParticle(at);
            break;
        case Particle::Slash:
            m->CastSlashParticle(at);
            break;
        case Particle::Minigun:
            m->CastMinigunParticle(at);
            break;
        case Particle::Blaster:
            m->CastBlasterParticle(at);
            break;
        case Particle::Hammer:
            m->CastHammerParticle(at);
            break;
        case Particle::ChainsCube:
            m->CastChainsCubePrefab(at);
            break;
        case Particle::Revive:
            m->CastRessParticle(at);
            break;
    }
}

void EffectBoardActionHooks::CameraShake(float strength, float seconds) {
    kyx::Camera* camera = kyx::Camera::main();
    // Without a main camera, or without a Shaker on its object, the request is dropped. The amount
    // is written before StartShaking, so a new shake begins with its own strength and not the last
    // one's.
    Shaker* shaker = camera ? camera->gameObject().GetComponent<Shaker>() : nullptr;
    if (!shaker) return;
    // The strengths the kills ask for (3 to 10) as a few pixels of the table.
    shaker->shakeAmount = strength * Shaker::kWorldUnitsPerStrength;
    shaker->StartShaking(seconds);
}

void EffectBoardActionHooks::ShowHammer(bool shown, kyx::Vector3 at) {
    if (ParticleManager* m = Manager()) shown ? m->ShowHammer(at) : m->HideHammer();
}

void EffectBoardActionHooks::CastChains(const Chain& one, const Chain& two) {
    if (ParticleManager* m = Manager()) m->CastChains({Data(one), Data(two)});
}

void EffectBoardActionHooks::DeleteChains() {
    if (ParticleManager* m = Manager()) m->DeleteChains();
}

void EffectBoardActionHooks::RemoveBulletHoles() {
    if (ParticleManager* m = Manager()) m->DestroyAllBulletHoles();
}

void EffectMatchHooks::ClearAreaAndRowParticles() {
    if (ParticleManager* m = Manager()) {
        m->ClearRowParticles();
        m->ClearAreaParticles();
    }
}

void EffectFactionHooks::ShowLastingEffectVFX(FactionCard&, int row) {
    // The card is placed on its owner's turn.
    if (ParticleManager* m = Manager()) m->ShowLastingEffectVFX(row, GameManager::LocalTurnNow());
}

void EffectFactionHooks::DestroyLastingEffectVFX(int row) {
    if (ParticleManager* m = Manager()) m->DestroyLastingEffectVFX(row);
}

void EffectFactionHooks::CastDestroyDust(kyx::Vector3 at) {
    if (ParticleManager* m = Manager()) m->CastKillDustParticle(at);
}

void EffectDispatcherHooks::SetBoardEffectMode(int mode) {
    // A number outside the range is dropped before the cast: with phantom at 5, both -1 and 6
    // leave the mode as it was.
    if (mode < 0 || mode > static_cast<int>(EffectMode::PhantomEffect)) return;
    CardHooks::Get().SetEffectMode(static_cast<EffectMode>(mode));
}

void EffectDispatcherHooks::CastSmokeContainer() {
    if (ParticleManager* m = Manager()) m->CastSmokeContainer();
}

void EffectDispatcherHooks::DestroySmokeContainer() {
    if (ParticleManager* m = Manager()) m->DestroySmokeContainer();
}
