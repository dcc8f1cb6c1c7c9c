#pragma once
// The interruption cards. Rows are in the owner's numbering; each card's first stage is its
// reveal, and a stage without candidates appends nothing (the stage is spent).

#include <vector>

#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/Card.h"

class CommunityCard;

// Registers the interruption cards and what the interruption exchange, the menu and the turn
// graph need of them.
void RegisterInterruptionCards();

// Moves up to six of the owner's unprotected, unfrozen cards of rows 1 and 2 by a row, each once.
class Assembler : public InterruptionRFX {
  public:
    std::vector<CardAndPosition> originalPositions;

  protected:
    void DoActionsAndLeadRequests() override;
};

// Three cards drawn face up into the staging area: two go to rows 1 and 2, one to rows 4 and 5.
class Breakout : public InterruptionRFX {
  public:
    int originalOwn = 0;
    int originalOpp = 0;

  protected:
    void DoActionsAndLeadRequests() override;

  private:
    std::vector<int> TargetRows() const;
};

// The unprotected cards of rows 1 and 2 all take their mean value, rounded up.
class TheAccountant : public InterruptionRFX {
  public:
    int summation = 0;

  protected:
    void DoActionsAndLeadRequests() override;
};

// For each unprotected card of row 2, a kill of a row-4 card that shares its colour or value.
class TheImitator : public InterruptionRFX {
  public:
    std::vector<CommunityCard*> ownRecruits;

  protected:
    void DoActionsAndLeadRequests() override;
};

// The most common colour of a chosen row without a lasting effect gains 5 on the owner's side,
// loses 5 on the opponent's.
class TimeBomb : public InterruptionRFX {
  public:
    int selectedRow = -1;

  protected:
    void DoActionsAndLeadRequests() override;
};

// Up to two swaps, each of a card of rows 1 and 2 with a neutral card.
class Mechanize : public InterruptionRFX {
  public:
    std::vector<CommunityCard*> selectedCards;

  protected:
    void DoActionsAndLeadRequests() override;

  private:
    // Offers the choice of a movable card of rows not chosen yet, when exactly `chosen` are.
    void OfferChoice(std::vector<int> rows, size_t chosen);
};

// The highest cards of an opponent row are pulled into row 1, then the highest neutral card goes
// to row 5.
class SteelMoonfall : public InterruptionRFX {
  public:
    std::vector<CommunityCard*> cardsToMove;

  protected:
    void DoActionsAndLeadRequests() override;
};
