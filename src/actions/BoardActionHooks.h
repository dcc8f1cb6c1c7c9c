#pragma once
// What the board-changing actions (statuses, values, colours, kills, revives, shuffles, swaps,
// duplicates) call outside the match engine: particles, sounds, camera shakes and screen sprites,
// the automated test mode's turn notes, and the recorder. The defaults do nothing, so a headless
// match runs without any of them; the scene or a test installs an implementation.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/actions/ActionRecording.h"
#include "src/match/MatchTypes.h"

class BoardActionHooks {
  public:
    enum class Particle { KillDust, Slash, Minigun, Blaster, Hammer, ChainsCube, Revive };
    enum class Sound { BlackSmoke, Minigun, Blaster, Hammer };
    // One chain of a chained kill: from source to target along count curve points.
    struct Chain {
        kyx::Vector3 source, target, increment;
        int points = 9;
        bool curvesLeft = true;
    };

    virtual ~BoardActionHooks() = default;

    virtual void CastParticle(Particle, kyx::Vector3) {}
    virtual void PlaySound(Sound) {}
    virtual void CameraShake(float /*strength*/, float /*seconds*/) {}
    virtual void ShowHammer(bool /*shown*/, kyx::Vector3) {}
    virtual void CastChains(const Chain&, const Chain&) {}
    virtual void DeleteChains() {}
    virtual void RemoveBulletHoles() {}
    // A full-screen sprite by name ("shuffle").
    virtual void ShowScreenSprite(const std::string& /*name*/, bool /*shown*/) {}
    virtual kyx::Vector3 FactionBubblePosition() const { return {}; }
    virtual void SetDarkOverlayEmpty() {}
    // The automated test mode's list of faction actions of the current test turn.
    virtual void NoteTestTurnAction(const std::string&) {}
    // The faction card of the current test turn, or "NO CARD AVAILABLE".
    virtual void NoteTestFactionCard(const std::string&) {}

    virtual void Record(const BoardRecord& record) { ActionRecording::Get().Record(record); }

    static BoardActionHooks& Get() {
        static BoardActionHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(BoardActionHooks* hooks) { current_ = hooks; }

  private:
    static inline BoardActionHooks* current_ = nullptr;
};
