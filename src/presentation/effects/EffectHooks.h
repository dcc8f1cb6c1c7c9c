#pragma once
// The match's calls that show board effects, answered by the particle manager of the scene (none:
// nothing shows). The HUD's hooks derive from these, so one installed object answers both.
#include "src/actions/BoardActionHooks.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/FactionHooks.h"
#include "src/match/MatchHooks.h"

class EffectBoardActionHooks : public BoardActionHooks {
  public:
    void CastParticle(Particle particle, kyx::Vector3 position) override;
    void CameraShake(float strength, float seconds) override;
    void ShowHammer(bool shown, kyx::Vector3 position) override;
    void CastChains(const Chain& one, const Chain& two) override;
    void DeleteChains() override;
    void RemoveBulletHoles() override;
};

class EffectMatchHooks : public MatchHooks {
  public:
    void ClearAreaAndRowParticles() override;
};

class EffectFactionHooks : public FactionHooks {
  public:
    void ShowLastingEffectVFX(FactionCard& card, int row) override;
    void DestroyLastingEffectVFX(int row) override;
    void CastDestroyDust(kyx::Vector3 position) override;
};

class EffectDispatcherHooks : public MoveDispatcherHooks {
  public:
    // The server's begin and end effect messages: 5 phantom, 0 normal.
    void SetBoardEffectMode(int mode) override;
    void CastSmokeContainer() override;
    void DestroySmokeContainer() override;
};
