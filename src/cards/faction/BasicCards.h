#pragma once
// The cards with no effect of their own and the cards driven by their editor settings alone.

#include <string>
#include <vector>

#include "src/cards/faction/CardScript.h"

// 02-1-019 Blank Contract: No effect.
// A card with no effect: its play ends at its first step.
class KyxConvert : public CardScript {};

// 02-1-011 Dead Stock: No effect.
// The computer's filler card, its last choice; played by a person it has no effect.
class UselessAICard : public CardScript {
  public:
    float AIValue() const override { return -100; }

  protected:
    bool HasComputerVersion() const override { return true; }
};

// 02-3-005 Boardroom Purge: The computer's card: draw five community cards and strike at the best of them.
// The computer's card alone: five community draws 75 ticks apart, each drawn card that grants
// faction draws taken straight into the computer's row 5. Played by a person it has no effect.
class FactionalMayhem : public CardScript {
  public:
    int cardsToDraw = 5;
    int counter = 0;
    bool alreadySelectedCard = false;
    float AIValue() const override { return 99; }
    void CustomAIUpdate() override;

  private:
    bool drawing_ = false;
};

// 01-1-018 Formation Drill, 02-1-015 Relocation Order: one class; the settings tell the cards apart.
// Moves cards of the inner rows by colour, one movement per step, as its settings list them.
class MoveCards : public CardScript {
  public:
    struct CardMovement {
        CardColors movementColor = CardColors::blue;
        bool ambivalent = false;
        bool indivisible = false;
        int movementSize = 1;
        bool assymmetrical = false;
        std::vector<int> possiblePositions;
    };
    std::vector<CardMovement> cardMovements;
    std::vector<CardMovement> cardMovementsRemaining;

    void ApplySettings(const std::string& settingsJson) override;

  protected:
    void StartTick() override;
    bool Step(int counter) override;
};

// 02-1-016 Shuffle Staff, 04-1-033 Procession: one class; the settings tell the cards apart.
// Four single-row moves of any movable inner card, then its draws into the neutral row.
class MoveCommCard : public CardScript {
  public:
    int totalMovements = 4;
    bool ambivalentMovements = true;
    int commDraws = 0;
    std::vector<CommunityCard*> alreadyMovedCards;
    bool addedDrawActions = false;
    int drawTimer = 0;

    void ApplySettings(const std::string& settingsJson) override;

  protected:
    void StartTick() override;
    bool Step(int counter) override;
    void NextStep() override;
    void AfterHeadTick() override;
};

// 01-1-017 Call to Arms, 03-1-027 Pull Back: one class; the settings tell the cards apart.
// Drags a movable inner card of its colour into the player's allies row.
class MoveToAllies : public CardScript {
  public:
    CardColors color = CardColors::blue;

    void ApplySettings(const std::string& settingsJson) override;

  protected:
    void StartTick() override;
    void NextStep() override { Finish(); }
};

void RegisterBasicCards();
