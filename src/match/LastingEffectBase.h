#pragma once
// The match-side face of the lasting-effect cards: what the board, the placement and removal
// actions and the trigger checks rely on. The cards themselves (src/cards/effects) fill in the
// reactions; the match only sees this base, so it does not depend on the card families.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/match/CardFilter.h"
#include "src/match/FactionCard.h"
#include "src/match/MatchTypes.h"

class CommunityCard;

// One automatic step of a lasting effect's reaction: a plain object ticked once per fixed tick
// while it heads its list (CustomUpdate, then CustomFixedUpdate). It sends nothing: both clients
// run it on the same board.
class AIAction {
  public:
    virtual ~AIAction() = default;
    bool inProgress = false;
    virtual void CustomUpdate() {}
    virtual void CustomFixedUpdate() {}
};

// Ticks the head step of the list; false when the list is empty. The step may leave the list
// during its tick.
bool TickHeadStep(AIActionList& steps);
void RemoveStep(AIActionList& steps, const AIAction* step);

class LastingEffectBase : public FactionCard {
  public:
    enum class Trigger : int { commMove = 0, commDraw = 1, removeRowEffect = 2 };
    // The rows of the four slots, in slot order.
    static constexpr std::array<int, 4> kSlotRows = BoardRows::kSlotRows;

    LastingEffectBase() { place = Place::row; }

    // Catalogue settings.
    bool requiresDraw = false;
    Trigger trigger = Trigger::commMove;
    bool doCardsInRow = true;

    CardColors colorDrown = CardColors::none;
    CommunityCard* cardDrown = nullptr;
    bool checkedPossibleRows = false;
    std::array<bool, 4> rowAvailable{};
    std::string ownerName;
    mutable int bestRowForAIPlay = -1;  // chosen by the computer's valuation
    AIActionList AIActions;

    bool IsLastingEffectCard() const override { return true; }
    bool ReactsToMoves() const override { return trigger == Trigger::commMove; }
    bool HasDrawnCard() const override { return cardDrown != nullptr; }
    LastingEffectBase* AsLastingEffect() override { return this; }
    // A lasting-effect card is placed, never played into the pending cards.
    void AddFactionToPending() override {}

    // Rows 1, 2, 4, 5 give slots 0 to 3; any other row is logged and gives -1.
    static int ConvertRowNumberToIndex(int row);
    // The card in the slot of a row; none for an empty slot or a row without one.
    static FactionCard* SlotOfRow(int row);
    // The row of the slot that holds this card, -1 when none does.
    int CurrentRow() const;
    // Fresh slot flags before a placement is chosen.
    void CustomStart();
    // Works the flags out (CheckPossibleRows) and answers the rows of the set ones, in slot order.
    std::vector<int> GetPossibleRows();

    // A check starts: the placed cards of the trigger, in order of placement, are the ones to run.
    static void CollectPlaying(Trigger trigger);
    // The card the running check runs now; none when it has run them all.
    static LastingEffectBase* PlayingHead();

    // The slot draw: the drawn card lies under this card and gives it its colour; the card
    // reacts once at once.
    void TakeDrawnCard(CommunityCard* drawn);

    virtual bool IsPlus5Minus5() const { return false; }
    virtual void CheckPossibleRows() {}
    virtual void PreActivateActions(int /*row*/) {}
    virtual void RowEffectMove() {}
    virtual void RowEffectDraw(const std::string& /*drawnCardID*/) {}
    virtual void RowEffectRemoveEffect(int /*row*/) {}
    virtual void CheckIfActionEnded() {}
    // The colour this card gives a card of its row, in the match and from the record in a replay
    // (which runs no reactions); the caller updates the card's statuses.
    virtual void Recolour(CommunityCard& /*card*/, CardColors /*colour*/) {}
    // The hand drag over the board and the drop there, during the faction-play step.
    virtual void DragOverBoard() {}
    virtual void DroppedInRow() {}
};
