#pragma once
// Calls the card objects, the drag and drop and the move and draw actions make into presentation
// (particle manager, screen manager, tooltip, sounds) and the recorder. The defaults do nothing
// except keep the few states the match reads back (the board effect mode, the selection
// background), so a headless match runs without any presentation; the scene or a test installs
// an implementation.

#include <string>

#include "engine/core/Math.h"
#include "src/match/MatchRecording.h"
#include "src/match/MatchTypes.h"

class Card;
class CommunityCard;
class FactionCard;
namespace kyx {
class GameObject;
}

// What the board zoom asks of a card shown large: the factor on its big scale, and while a zoom
// level other than the first is chosen, where big, shown and big-right cards go instead of the
// board's own places.
struct BoardZoomView {
    float scale = 1;
    bool zoomed = false;
    kyx::Vector3 front, show, showRight;
};

class CardHooks {
  public:
    virtual ~CardHooks() = default;

    // Board effect mode of the particle manager.
    virtual EffectMode CurrentEffectMode() const { return effectMode_; }
    virtual void SetEffectMode(EffectMode mode) { effectMode_ = mode; }

    // Row highlights: lit rows, the single hover mark (-1 none), the lasting-effect trigger light.
    virtual void ShowAreaParticles(int /*row*/) {}
    virtual void ShowAreaHover(int /*row*/) {}
    virtual void ClearAreaParticles() {}
    virtual void ShowRowTriggerParticles(int /*row*/) {}
    virtual void StopRowTriggerParticles(int /*row*/) {}

    // The drag arrow of the arrow modes.
    virtual void ShowBlinkArrow() {}
    virtual void SetBlinkArrowStartPos(kyx::Vector3) {}
    virtual void SetBlinkArrowEndPos(kyx::Vector3) {}
    virtual void SetBlinkArrowGood(bool /*good*/) {}
    virtual void HideBlinkArrow() {}

    // The face of a new community card object (its data already set).
    virtual void DressCommunityCard(CommunityCard&) {}
    // The face of a new faction card object.
    virtual void DressFactionCard(FactionCard&) {}

    // Card effects.
    virtual void CastDustParticle(kyx::Vector3) {}
    virtual void PlayBlinkParticles(kyx::Vector3) {}
    virtual void PhantomSmoke(kyx::Vector3) {}
    // A ghost of the card for its teleport trail at a place and rotation; the caller destroys it.
    virtual kyx::GameObject* LeaveBlinkClone(CommunityCard& card, kyx::Vector3 at, kyx::Vector3 angles);
    virtual BoardZoomView BoardZoom() const { return {}; }
    virtual void ShowTooltip(Card*) {}
    virtual void HideTooltip(Card* /*onlyIfShowing*/) {}

    // Screen manager.
    virtual bool SelectingCardBackground() const { return selectingCardBackground_; }
    virtual void SetSelectingCardBackground(bool on) { selectingCardBackground_ = on; }
    virtual void ChangeRemainingMovements(int /*delta*/) {}
    virtual void CreateNextMovementUI(CardColors, int /*count*/) {}
    // The first movement marker, unless its count reads 0.
    virtual void RemoveLastMovementUI() {}
    virtual bool IsAnyMenuOpen() const { return false; }
    // The device is a computer (mouse): a click picks a card up. The phone branch zooms only.
    virtual bool IsPC() const { return true; }

    // Sounds.
    virtual void PlayCardLiftSound() {}
    virtual void PlayCardSitSound() {}
    virtual void PlayCardDrawnSound() {}
    virtual void PlayMenuSelectSound() {}

    // Recorder.
    virtual bool RecorderExists() const { return MatchRecording::Get().Exists(); }
    virtual void RecordCommMove(const std::string& cardID, int row) {
        MatchRecording::Get().RecordCommMove(cardID, row);
    }
    virtual void RecordCommDraw(const std::string& cardID, int row, bool plateau, bool visible) {
        MatchRecording::Get().RecordCommDraw(cardID, row, plateau, visible);
    }
    // stat: "CommMoves" or "CommAllied"; local: counted for the local player, else the opponent.
    virtual void IncrementMatchStat(const std::string& stat, bool local) {
        MatchRecording::Get().IncrementMatchStat(stat, local);
    }
    // A community card's move into row, when a recorder runs: the move, counted for the mover
    // (local or the opponent), and a card into an allies row (0 the local one, 6 the opponent's)
    // counted for that row's side.
    void RecordCountedCommMove(const std::string& cardID, int row, bool local) {
        if (!RecorderExists()) return;
        RecordCommMove(cardID, row);
        IncrementMatchStat("CommMoves", local);
        if (row == 0) IncrementMatchStat("CommAllied", true);
        if (row == 6) IncrementMatchStat("CommAllied", false);
    }

    static CardHooks& Get() {
        static CardHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(CardHooks* hooks) { current_ = hooks; }

  private:
    static inline CardHooks* current_ = nullptr;
    EffectMode effectMode_ = EffectMode::Normal;
    bool selectingCardBackground_ = false;
};
