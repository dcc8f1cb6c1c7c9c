#pragma once
// The place-and-kill cards: cards are placed under a fixed rule (drawn neutrals, staging cards
// dealt one per level, one card moved by a row), and the kills that follow take the colour of a
// placed card. What the draws will bring is read from the top of the community deck when the card
// starts; past the end of the deck there is no card.

#include <vector>

#include "src/cards/faction/KillScript.h"

// 01-2-006 Border Sweep: Draw four neutral cards, place three on your side and one across, then kill by their
// colour.
// Four draws into the neutral row, three placed on the own side and one across; two kills of the
// colour sent across.
class Caedos : public KillScript {
  public:
    int stuffLeft = 10;
    std::vector<CommunityCard*> originalNeutrals;

    bool MovedThreeToOwn() const;
    bool MovedOneToOpp() const;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 04-2-007 Fallen Angel: Draw three cards, place one on each level of the board, then kill by their colours.
// Three cards to the staging area, one dealt to each level of the board; a kill in rows 4 and 5
// of the colour of the card in the neutral row.
class TheDarkAngel : public KillScript {
  public:
    int actionsLeft = 7;
    CardColors colorToKill = CardColors::none;
    std::vector<CommunityCard*> drawnCards;

  protected:
    void StartTick() override;
    void NextStep() override;

  private:
    void OfferPlacement();
};

// 04-1-013 Chain Rite: Four times: draw, place and kill.
// Four cycles of a draw, its placement into row 1 or 3, and a chained kill of its colour when it
// went to the neutral row.
class Chained : public KillScript {
  public:
    int drawsLeft = 4;
    int movesLeft = 4;
    int possibleKillsLeft = 4;
    CommunityCard* lastDrawnCard = nullptr;
    CardColors lastDrawnColor = CardColors::none;

  protected:
    void NextStep() override;
};

// 04-1-014 Two Masters: Move a card by one row, then kill in its new row within a value budget.
// One card moved by one row; then kills of its colour in its new row, 18 points at most.
class DoubleAgent : public KillScript {
  public:
    int movementsLeft = 1;
    CardColors colorToKill = CardColors::none;
    int pointsKilled = 0;
    std::vector<CommunityCard*> movableCards;
    std::vector<CardAndPosition> positions;
    int posToKill = -1;
    CommunityCard* movedCard = nullptr;

  protected:
    void StartTick() override;
    void NextStep() override;
};

void RegisterPlaceKillCards();
