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

// 01-2-008 Muster: Interruption: move up to six of your own cards, each once.
// Moves up to six of the owner's unprotected, unfrozen cards of rows 1 and 2 by a row, each once.
class Assembler : public InterruptionRFX {
  public:
    std::vector<CardAndPosition> originalPositions;

  protected:
    void DoActionsAndLeadRequests() override;
};

// 01-1-015 Jailbreak: Interruption: draw three cards into the staging area; two go to your rows 1 and 2, one
// to the opponent's rows 4 and 5.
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

// 02-1-012 The Auditor: Interruption: every unprotected card of your rows 1 and 2 takes their average value,
// rounded up.
// The unprotected cards of rows 1 and 2 all take their mean value, rounded up.
class TheAccountant : public InterruptionRFX {
  public:
    int summation = 0;

  protected:
    void DoActionsAndLeadRequests() override;
};

// 03-1-025 The Mimic: Interruption: for each card of your row 2, kill a card of the opponent's row 4 that
// shares its colour or value.
// For each unprotected card of row 2, a kill of a row-4 card that shares its colour or value.
class TheImitator : public InterruptionRFX {
  public:
    std::vector<CommunityCard*> ownRecruits;

  protected:
    void DoActionsAndLeadRequests() override;
};

// 02-1-013 Delay Fuse: Interruption: pick a row without a lasting effect; its most common colour gains 5 on
// your side or loses 5 on the opponent's.
// The most common colour of a chosen row without a lasting effect gains 5 on the owner's side,
// loses 5 on the opponent's.
class TimeBomb : public InterruptionRFX {
  public:
    int selectedRow = -1;

  protected:
    void DoActionsAndLeadRequests() override;
};

// 02-1-009 Assembly Line: Interruption: swap up to two of your cards of rows 1 and 2 with neutral cards.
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

// 04-1-032 Iron Moonfall: Interruption: pull the highest cards of an opponent row into your row 1, then send
// the highest neutral card to the opponent's row 5.
// The highest cards of an opponent row are pulled into row 1, then the highest neutral card goes
// to row 5.
class SteelMoonfall : public InterruptionRFX {
  public:
    std::vector<CommunityCard*> cardsToMove;

  protected:
    void DoActionsAndLeadRequests() override;
};
