#pragma once
// Base of the faction cards that stay in a row slot (rows 1, 2, 4, 5) and react to moves and
// draws. Statuses they cause are applied after every other status of a card.

#include <array>
#include <string>

#include "src/match/FactionCard.h"
#include "src/match/MatchTypes.h"

class CommunityCard;

class LastingEffectCard : public FactionCard {
  public:
    enum class Trigger : int { commMove = 0, commDraw = 1, removeRowEffect = 2 };

    bool requiresDraw = false;
    Trigger trigger = Trigger::commMove;
    CardColors colorDrown = CardColors::none;
    CommunityCard* cardDrown = nullptr;
    std::array<bool, 4> rowAvailable{};
    std::string ownerName;
    bool doCardsInRow = true;

    bool IsLastingEffectCard() const override { return true; }
    bool HasDrawnCard() const override { return cardDrown != nullptr; }

    // Rows 1, 2, 4, 5 give slots 0 to 3; any other row is logged and gives -1.
    static int ConvertRowNumberToIndex(int row);
    // The row of the slot that holds this card, -1 when none does.
    int CurrentRow() const;

    virtual void CheckPossibleRows() {}
    virtual void PreActivateActions(int /*row*/) {}
    virtual void RowEffectMove() {}
    virtual void RowEffectDraw(const std::string& /*drawnCardID*/) {}
    virtual void RowEffectRemoveEffect(int /*row*/) {}
};
