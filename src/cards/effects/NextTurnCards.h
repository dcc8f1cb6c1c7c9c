#pragma once
// Round-effect cards that act while played and again at moments of their owner's next turn; they
// are destroyed at that turn's end. On the other client the same moments are the opponent's
// (TurnSt2, TurnEnd2) and only replay the owner's actions.

#include "src/cards/effects/OneRoundCards.h"

class CommunityCard;

void RegisterNextTurnCards();

// 04-2-010 Desert Rose: Round effect: acts at the start and the end of your next turn.
// A free neutral card (the first of a shuffle when there are several) moved to row 1 or row 5,
// at play and at the owner's next turn start, where the card leaves that moment and stays; at the
// owner's next turn end a free neutral card goes to a back row and the card is destroyed.
class RebexaRose : public OneRoundCard {
  public:
    RebexaRose() { stepCounter = 4; }
    CommunityCard* cardToMove = nullptr;

  protected:
    // In a lesson the card explains itself with its line of lesson 4.
    void StartTick() override;
    bool Step(int stage) override;
    void MomentTick() override;

  private:
    // cardToMove from the free neutral cards (a shuffle when there are several); false for none.
    bool ChooseCardToMove();
};

// 04-3-004 Resurrection: Round effect: acts when played and again at the end of your next turn.
// A random dead card back to the staging area and dragged into rows 1 to 5, at play and at the
// owner's next turn end.
class Resurrection : public OneRoundCard {
  public:
    Resurrection() { stepCounter = 4; }

  protected:
    bool Step(int stage) override;
    void MomentTick() override;
};
