#pragma once
// The traps that spring at the end of the opponent's next move phase and ask their owner for the
// choices of their strike (see TrapCard).

#include <vector>

#include "src/cards/effects/TrapCard.h"

// Registers the traps of this family.
void RegisterTrapCards();

// 01-1-019 False Front: Trap: springs at the end of the opponent's next move phase.
// A card of the opponent's hand discarded, and a card of the trap's rarity drawn by the opponent.
class WindowDressing : public TrapCard {
  public:
    WindowDressing() : TrapCard(3, false, 3) {}

  protected:
    bool Strike(ListOfActions& list, int stage) override;
};

// 03-1-019 Snatch: Trap: springs at the end of the opponent's next move phase.
// One neutral card the opponent moved out of the neutral row is pulled into row 1 or row 5.
class Abduction : public TrapCard {
  public:
    Abduction() : TrapCard(3, true, 3) {}
    std::vector<CommunityCard*> neutralCardsOnTurnStart;
    std::vector<CommunityCard*> movedCards;

  protected:
    void TakeSnapshot() override;
    bool Strike(ListOfActions& list, int stage) override;
};

// 02-1-018 Chain of Command: Trap: springs at the end of the opponent's next move phase.
// The highest card the opponent moved: doubled and sent to an allies row when it ended on the
// owner's side, otherwise pulled into the owner's row 2.
class Subordination : public TrapCard {
  public:
    Subordination() : TrapCard(3, true, 3) {}
    std::vector<CardAndPosition> cardsOnTurnStart;
    std::vector<CommunityCard*> movedCards;
    CommunityCard* maxCardMySide = nullptr;

  protected:
    void TakeSnapshot() override;
    bool Strike(ListOfActions& list, int stage) override;
};

// 03-1-020 Mongoose: Trap: strikes at the cards the opponent moved.
// A card of each side turned blue, then a blue card pulled into row 1.
class Mongoose : public TrapCard {
  public:
    Mongoose() : TrapCard(2, false, 4) {}
    int lastSelectedCardRow = -1;

  protected:
    bool Strike(ListOfActions& list, int stage) override;

  private:
    void OfferRecolour(std::vector<int> rows);
};

// 04-1-026 Still Water: Trap: springs at the end of the opponent's next move phase.
// For every card the opponent moved a community card is drawn to the staging area and dragged
// into an allies row.
class Motabilem : public TrapCard {
  public:
    Motabilem() : TrapCard(3, true, 3) {}
    std::vector<CardAndPosition> positionsOnStart;
    int movesLeft = 0, drawsLeft = 0;

  protected:
    void TakeSnapshot() override;
    bool Strike(ListOfActions& list, int stage) override;
};
