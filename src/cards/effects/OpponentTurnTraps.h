#pragma once
// Traps laid face down that spring in the opponent's next turn, led by the owner's client while
// the other client replays. The move-phase traps (see TrapCard) note where every inner card lies
// at the opponent's turn start and strike at the cards that moved by the end of that turn's move
// phase; the turn-start traps act around the opponent's choice of a starting card.

#include <vector>

#include "src/cards/effects/TrapCard.h"

class CommunityCard;

void RegisterOpponentTurnTraps();

// Booked for the opponent's next turn start (the snapshot) and move-phase end (the strike).
class MovePhaseTrap : public TrapCard {
  public:
    std::vector<CardAndPosition> positionsOnStart;

  protected:
    explicit MovePhaseTrap(int strikeStages) : TrapCard(3, true, strikeStages) {}
    void TakeSnapshot() override { positionsOnStart = InnerRowsSnapshot(); }
    // The cards of the snapshot now in another row 0 to 6, in snapshot order: a card that left
    // the table is not counted.
    std::vector<CommunityCard*> MovedCards() const;
};

// 01-1-020 Curfew: Trap: strikes at the cards the opponent moved in their next move phase.
// The biggest moved card dies (the owner picks among equals); one of the smallest moved cards
// outside row 2 is pulled into the owner's front row.
class PopulationControl : public MovePhaseTrap {
  public:
    PopulationControl() : MovePhaseTrap(3) {}
    std::vector<CommunityCard*> minCards, maxCards;

  protected:
    bool Strike(ListOfActions& list, int stage) override;
};

// 03-2-008 Hellfire Touch: Trap: strikes at the cards the opponent moved in their next move phase.
// The biggest moved cards are set to -3 for good; those on the owner's side go to row 5.
class HellionsTouch : public MovePhaseTrap {
  public:
    HellionsTouch() : MovePhaseTrap(4) {}
    std::vector<CommunityCard*> cardsToModify;

  protected:
    bool Strike(ListOfActions& list, int stage) override;
};

// 03-1-021 Honey Trap: Trap: strikes at the cards the opponent moved in their next move phase.
// The owner kills moved cards one at a time while their values add up to at most 15.
class HoneyTrap : public MovePhaseTrap {
  public:
    HoneyTrap() : MovePhaseTrap(3) {}
    std::vector<CommunityCard*> movedCards;
    int totalKilledPoints = 0;

  protected:
    bool Strike(ListOfActions& list, int stage) override;
};

// 04-1-031 Vigil: Trap: when the neutral row holds three or more cards, fill and freeze it.
// Due at every opponent turn start from the next one: a neutral row of three or more cards makes
// it spring (revives into the neutral row, a drag out of it, freezes), and it is destroyed at that
// turn's starting-card moment, which lifts the freezes. At the last turn start it can spring in, a
// card that does not spring is destroyed instead of lying inert to the end of the match.
class Reviver : public RoundEffectCard {
  public:
    Reviver() { stepCounter = 3; }
    int nextOpponentRound = 0;
    bool roundEffectActive = false;

  protected:
    void StartTick() override { nextOpponentRound = OpponentsNextRound(); }
    bool Step(int stage) override;
    void MomentTick() override;
};

// 03-1-022 Exit Strategy: Trap: turns the table gray at the opponent's starting card, then gives the colours
// back.
// At the opponent's next starting-card moment every free card turns gray; the owner's next turn
// gives rows 1 to 3 their starting colours back at its start and rows 4 and 5 at its end.
class EscapePlan : public RoundEffectCard {
  public:
    EscapePlan() { stepCounter = 4; }
    int nextOpponentRound = 0, nextLocalRound = 0;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
    void MomentTick() override;

  private:
    void ChangeCardColorInRow(const std::vector<int>& rows, bool removeCard);
};
