#pragma once
// Base of the traps: round-effect cards laid face down in their owner's faction play and booked
// for the opponent's next turn, the round in which that turn falls. A trap that watches notes the
// board at that turn's start (its watch list, TurnSt2 on the owner's client) and is released from
// it; at the end of that turn's move phase (its trap list, MovePhEnd2) it springs: it is revealed
// first, strikes in the stages below the reveal, and is destroyed. The other client holds the same
// lists as TurnSt1 and MovePhEnd1 and replays them. A trap acts once: it is booked for one round.

#include <vector>

#include "src/cards/effects/RoundEffectCard.h"

class TrapCard : public RoundEffectCard {
  protected:
    // The play: lay, then (with three stages) the watch booking or an empty step, then the arm
    // booking; two stages lay and arm. strikeStages counts the reveal, the first of them.
    TrapCard(int playStages, bool watches, int strikeStages);

    bool Step(int stage) override;
    void MomentTick() override;
    // The board as the watch list's first tick finds it.
    virtual void TakeSnapshot() {}
    // One stage of the strike below the reveal, strikeStages - 1 down to 1 on the list's counter;
    // false keeps the counter where it is (the stage runs again on the next empty tick).
    virtual bool Strike(ListOfActions& list, int stage) = 0;

    // The cards of rows 1 to 5 with their rows, row by row.
    static std::vector<CardAndPosition> InnerRowsSnapshot();
    // The recorded cards that lie elsewhere now (another row, the staging area or off the board).
    static std::vector<CommunityCard*> MovedSince(const std::vector<CardAndPosition>& snapshot);

  private:
    int playStages_;
    bool watches_;
    int strikeStages_;
};
