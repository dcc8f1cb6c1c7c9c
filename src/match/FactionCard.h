#pragma once
// The part of the faction card base the board and the match loop rely on: its identity, its own
// action list and the class tests they make. The full card base builds on this.

#include <string>

#include "src/match/Card.h"
#include "src/match/KyXAction.h"
#include "src/match/RoundEffectMode.h"

class FactionCard : public Card {
  public:
    std::string owner;  // the player name whose card it is
    ActionList actions;
    bool inProcess = false;
    bool skippedAction = false;

    // One step of the card's script while it is the first pending faction card.
    virtual void CustomUpdate() {}
    // One tick while the round-effect manager serves a moment this card stands in.
    virtual void RECUpdate() {}
    // The card's own action list for a round-effect moment and round; none for other cards.
    virtual ActionList* ActionListFor(RoundEffectMode, int /*round*/) { return nullptr; }

    virtual bool IsLastingEffectCard() const { return false; }
    virtual bool IsRoundEffectCard() const { return false; }
    // A lasting-effect card that has drawn its community card.
    virtual bool HasDrawnCard() const { return false; }
    // The inactive placeholder of the opponent's turn.
    virtual bool IsEmptyFactionCard() const { return false; }
    virtual bool PlaceholderActive() const { return false; }
};
