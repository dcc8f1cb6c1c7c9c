#pragma once
// One-round cards whose plays bring new community cards into the match (draws, copies) or pick
// cards through a shuffle, and whose owner places cards by dragging them. Like every one-round
// card they are destroyed at their owner's next turn start, which ends their protections.
// Cards that read the deck ahead read only the cards it holds and draw no more than that.

#include <vector>

#include "src/cards/effects/OneRoundCards.h"

class CommunityCard;

void RegisterDrawShuffleCopyCards();

// 04-1-027 Reversi: Round effect: draw cards and place them; on the opponent's side they turn negative and
// protected.
// Four draws placed one by one in row 1 or row 5; on the opponent's side they turn negative, and
// the negative ones are protected at the end.
class Reversi : public OneRoundCard {
  public:
    Reversi() { stepCounter = 14; }
    std::vector<CommunityCard*> drawnCards;

  protected:
    void StartTick() override { drawnCards = LookAhead(4); }
    bool Step(int stage) override;
};

// 02-1-008 Bad Investment: Round effect: draw cards and place them by dragging; they stay protected until
// your next turn.
// The opponent's inner rows lose a point for good; two neutral cards, picked by a shuffle when
// there are more, are doubled and protected.
class BadInvestment : public OneRoundCard {
  public:
    BadInvestment() { stepCounter = 5; }
    std::vector<CommunityCard*> cardsToProtect;

  protected:
    void StartTick() override { cardsToProtect.clear(); }
    bool Step(int stage) override;
};

// 04-1-028 Bait and Switch: Round effect: picks cards by a shuffle and swaps them; protected until your next
// turn.
// Five draws into the neutral row; the chosen card is copied once for every gray card among them
// and protected.
class BaitAndSwitch : public OneRoundCard {
  public:
    BaitAndSwitch() { stepCounter = 5; }
    CommunityCard* selectedCard = nullptr;
    int drawsLeft = 5;
    int copiesLeft = 0;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 01-1-011 Shield Bearer: Round effect: draws and protects cards until your next turn.
// Up to two brown cards moved into the owner's front row, every free brown card protected, and a
// draw into the opponent's front row.
class DivineProtector : public OneRoundCard {
  public:
    DivineProtector() { stepCounter = 4; }
    int movesToRecruitsLeft = 2;

  protected:
    bool Step(int stage) override;
};
