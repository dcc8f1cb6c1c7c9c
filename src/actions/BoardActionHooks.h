#pragma once
// What the board-changing actions (statuses, values, colours, kills, revives, shuffles, swaps,
// duplicates) call outside the match engine: particles, sounds, camera shakes and screen sprites,
// the automated test mode's turn notes, and the recorder. The defaults do nothing, so a headless
// match runs without any of them; the scene or a test installs an implementation.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/match/MatchTypes.h"

// One recorded board change, as the recorder keeps it.
struct BoardRecord {
    enum class Kind {
        CommKill,
        CommRevive,
        CommSwap,
        CommDupe,
        CommShuffle,
        CommFreeze,
        CommProtect,
        CommValueAdd,
        CommValueChange,
        CommColor
    };
    Kind kind = Kind::CommKill;
    int turn = 0;
    std::string cardID;
    std::string fatherID = "null";
    std::string fatherOwner = "null";
    int position = -1;
    int swapPosition = -1;
    bool swapWithAfterlife = false;
    bool showPointAction = false;
    int score = 0;
    CardColors color = CardColors::none;
    int killMode = 0;
    int lecPosition = -1;
    std::vector<std::string> ids;  // a shuffle's cards, in the order dealt
};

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

    virtual void Record(const BoardRecord&) {}

    static BoardActionHooks& Get() {
        static BoardActionHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(BoardActionHooks* hooks) { current_ = hooks; }

  private:
    static inline BoardActionHooks* current_ = nullptr;
};
