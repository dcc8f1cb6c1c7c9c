#pragma once
// The staging-area draw cards: community cards are drawn face up into the staging area and the
// player deals them into rows of either side under each card's rule. What the draws will bring
// is read from the top of the community deck when the card starts; past the end of the deck there
// is no card, and a draw there brings nothing.

#include <vector>

#include "src/cards/faction/KillScript.h"

// 02-2-002 Buyout: Draw cards face up into the staging area, then deal them into rows of either side.
// The first gray deck card into row 1; worth 5 or less, it moves on to an allies row and one
// more card comes through the staging area into a recruits row.
class Acquisition : public KillScript {
  public:
    int actionsLeft = 4;
    CommunityCard* drawnCard = nullptr;

  protected:
    void NextStep() override;
};

// 01-1-009 Unknown Friend: Draw into the staging area and deal the cards into rows of either side.
// The top card into its home row on either side; worth 5 or less, the next into a recruits row.
class AnonymousAlly : public KillScript {
  public:
    int stuffLeft1 = 2;
    int stuffLeft2 = 0;
    CommunityCard* cardDrawn = nullptr;
    CommunityCard* cardDrawn2 = nullptr;
    std::vector<int> startPos;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 01-1-023 Mobilise: Draw into the staging area and deal the cards into your rows.
// The top card into a loyalists row; when it was blue, two more into the allies rows.
class Mobilize : public KillScript {
  public:
    int actionsLoyDraw = 2;
    int actionsAllyDraws = 0;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 04-4-010 Great Flood: Draw many cards into the staging area and deal them out.
// Four cards dealt into the own row 2 and the opponent's row 4, at most two to each side.
class EpicFlood : public KillScript {
  public:
    int actionsLeft = 8;
    std::vector<CommunityCard*> cardsDrawn;

  protected:
    void StartTick() override;
    void NextStep() override;
};

// 03-1-014 Turncoat: Draw into the staging area and deal the cards across the board.
// Two cards into the recruits rows; a black one brings a third into an allies row, a blue one
// hands a random own row-2 card to the opponent's row 4.
class Defector : public KillScript {
  public:
    int stuffLeft = 8;
    std::vector<CardColors> colorsDrawn;
    std::vector<CommunityCard*> shuffledCards;

  protected:
    void StartTick() override;
    void NextStep() override;

  private:
    bool Drew(CardColors colour) const;
};

// 04-1-018 Pilgrim Wave: Draw into the staging area and deal the cards into rows.
// Three cards: one into the own row 1 and two into the neutral row, in any order.
class PopulationSurge : public KillScript {
  public:
    int stuffLeft = 3;
    std::vector<CommunityCard*> top3;

  protected:
    void StartTick() override;
    void NextStep() override;
};

void RegisterStagingDrawCards();
