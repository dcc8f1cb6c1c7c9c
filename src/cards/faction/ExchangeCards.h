#pragma once
// The exchange and give-and-take cards: board cards are exchanged with dead cards (each dead card
// taking the row of the card it replaces) or with cards of the neutral row, and two random dead
// cards come back, one kept and one given to the opponent. Where two versions of a card exist,
// each is a class of its own and each closes its play with the removal both clients see.

#include <array>
#include <vector>

#include "src/cards/faction/KillScript.h"

// 03-3-002 Staged Death: Exchange board cards with afterlife cards, each taking the row of the card it
// replaces.
// Two inner cards, each exchanged with a random dead card; after an opponent's card only the own
// rows and the neutral row are offered.
class Pseudocide : public KillScript {
  public:
    int swapsLeft = 2;
    CommunityCard* killedCard1 = nullptr;
    bool swappedOpponent = false;
    std::vector<CommunityCard*> revivedCards;

  protected:
    void NextStep() override;
};

// 03-1-015 Staged Swap: Exchange board cards with cards of the neutral row.
// Up to two cards of rows 1, 2, 4 and 5 moved into the neutral row; random cards that stood there
// at the start are then dragged into the rows that gave a card up.
class Pseudocide_WRONG : public KillScript {
  public:
    using RowCounts = std::array<int, 7>;
    int movementsLeft = 2;
    int swapsLeft = 2;
    int position1 = -1;
    int position2 = -1;
    RowCounts initialCards{}, cardsAfterMov1{}, cardsAfterMov2{};
    bool onlyOneSwap = false;
    std::vector<CommunityCard*> possibleMoves;
    std::vector<CommunityCard*> possibleSwaps;

  protected:
    void StartTick() override;
    void NextStep() override;

  private:
    void DragRandomNeutralTo(int row);
};

// 04-1-019 Substitution: Exchange board cards with afterlife cards.
// One card of rows 1, 2, 4 or 5 exchanged with a dead card of the player's choice.
class Replacement : public KillScript {
  public:
    int swapsLeft = 1;
    CommunityCard* killedCard = nullptr;

  protected:
    void NextStep() override;
};

// 03-4-008 Give and Take: Revive two random afterlife cards: one into your row 0, one into the opponent's row
// 4.
// Two random dead cards through the staging area: one kept in the own row 0, one given to the
// opponent's row 4; keeping the weaker one brings a draw into row 0.
class GiveAndTake : public KillScript {
  public:
    int stuffLeft = 4;
    std::vector<CommunityCard*> cardsRevived;

  protected:
    void NextStep() override;
    virtual bool WritesLog() const { return true; }

  private:
    void Log(const std::string& line) const;
};

// 03-1-016 Fair Trade: Revive two random afterlife cards: one kept in your row 0, one given to the opponent's
// row 4.
// GiveAndTake without its log, playable only with two dead cards or more.
class GiveAndTake_NEW : public GiveAndTake {
  public:
    bool CanPlayRightNow() const override;

  protected:
    bool WritesLog() const override { return false; }
};

void RegisterExchangeCards();
