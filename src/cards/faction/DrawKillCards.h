#pragma once
// The draw-and-kill cards: community cards are drawn first, and the kills that follow are chosen
// by what the draws brought (their values, their colours, or a colour the player picks among
// them). What a draw will bring is read from the top of the community deck when the card starts;
// past the end of the deck there is no card, and whatever would depend on it finds nothing.

#include <array>
#include <optional>
#include <vector>

#include "src/cards/faction/KillScript.h"

// 03-1-004 Rewire: Draw cards and kill by what they brought.
// Two draws into the neutral row, then kills in row 4 worth the two drawn cards together.
class Brainwash : public KillScript {
  public:
    int drawsLeft = 2;
    int killsLeft = 2;
    int killValueLimit = 0;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 03-2-005 The Fixer: Draw cards and kill cards of their values.
// A kill below the first drawn card's value and a kill above the second's.
class TheCompromizer : public KillScript {
  public:
    TheCompromizer() {
        form = StepForm::Stages;
        stepCounter = 4;
    }
    CommunityCard* card1 = nullptr;
    CommunityCard* card2 = nullptr;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 03-4-001 Cobalt Strike: Draw a card and kill cards of its colour.
// The first blue deck card into row 0, then one kill in rows 4 and 5 per blue card of rows 1, 2.
class Cobalt : public KillScript {
  public:
    int actionsLeft = 2;
    int killsLeft = 0;

  protected:
    void NextStep() override;
};

// 03-4-002 Rampage: Draw cards and kill a colour you pick among them.
// Three draws, each followed by a kill of the drawn card's colour among the cards it saw at start.
class KillingSpree : public KillScript {
  public:
    int drawsLeft = 3;
    int killsLeft = 3;
    size_t nextCard = 0;
    std::array<CommunityCard*, 3> cardsDrawn{};
    std::vector<CommunityCard*> possibleKills;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 01-4-006 Iron Resolve: Draw cards, then kill cards whose values match what came.
// A draw into row 2, then a kill in row 4 of a card worth more than it.
class ForceOfWill : public KillScript {
  public:
    ForceOfWill() {
        form = StepForm::Stages;
        stepCounter = 2;
    }
    std::optional<int> drawnCardValue;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 01-1-024 Hard Target: Draw a card and kill a card of its colour.
// A draw into row 2, then an optional kill of an inner card sharing its colour or its value.
class HardTarget : public KillScript {
  public:
    HardTarget() {
        form = StepForm::Stages;
        stepCounter = 2;
    }
    CommunityCard* drawnCard = nullptr;
    int drawnValue = 0;
    CardColors drawnColor = CardColors::none;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 01-2-010 Wild Ranger: Draw a card and keep killing cards of its colour while they come.
// Two draws into row 2; one of them names a colour, whose cards are killed until none is left or
// the player skips.
class RandomRanger : public KillScript {
  public:
    int actionsLeft = 4;
    std::array<CommunityCard*, 2> drawnCards{};
    CommunityCard* selectedCard = nullptr;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 02-1-020 Short Supply: Draw cards, then kill the cards their values name.
// A draw into the neutral row; its value decides between nothing, a kill, a drag and two drags.
class InShortSupply : public KillScript {
  public:
    int stuffLeft = 2;
    bool addDraw = true;
    std::optional<int> drawnValue;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 03-4-009 Payback: Draw cards, kill by their colour and drag the survivors.
// Three draws; a kill of one of their colours, then one of them dragged into row 2.
class Vengeance : public KillScript {
  public:
    Vengeance() {
        form = StepForm::Stages;
        stepCounter = 5;
    }
    std::vector<CommunityCard*> drawnCards;
    std::vector<CardColors> drawnColors;

  protected:
    void StartTick() override;
    void NextStep() override;
    bool Step(int stage) override;
};

void RegisterDrawKillCards();
