#pragma once
// The one-round round-effect cards: they act while played (their first two stages lay them on
// the table and book them for their owner's next turn start), and at that turn start their
// expiry list destroys them, which ends the protections and freezes they fathered. Value and
// colour changes carry no father and stay.

#include <array>
#include <vector>

#include "src/cards/effects/RoundEffectCard.h"

class CommunityCard;

// Registers the one-round cards and the placement-only round-effect card.
void RegisterOneRoundCards();

class OneRoundCard : public RoundEffectCard {
  protected:
    // The expiry list on the owner's client (TurnSt1 there), the replay on the other (TurnSt2).
    void MomentTick() override;
    // Stages of the expiry list before the destroy; a card with work at its moment overrides.
    virtual int MomentStages() const { return 0; }
    virtual void MomentStage() {}
    // The opening stages: first lays the card on the table, first - 1 books its next turn start.
    bool Opening(int stage, int first);

    void DrawToRow(int row);
    void DrawToStaging();
    // Keeps the stage form's counter where it is, so the stage runs again on the next empty tick.
    void Repeat() { stepCounter += 1; }
};

// 01-1-025 Field Observer: Lesson card: lies on the table and notes the moves of the computer player.
// Lays itself on the table and does nothing else.
class OpponentMovesRoundEffect : public RoundEffectCard {
  public:
    // The community cards the computer and the lasting effects moved automatically.
    std::vector<CommunityCard*> cardsMoved;
    bool NoteMovedByOpponent(CommunityCard& card) override {
        cardsMoved.push_back(&card);
        return true;
    }
};

// Two cards recoloured and protected, one chosen at a time (slot 0, then slot 1).
class RecolourPair : public OneRoundCard {
  public:
    std::array<CommunityCard*, 2> selectedCards{};

  protected:
    RecolourPair(CardColors colour, std::vector<int> firstRows, std::vector<int> secondRows)
        : colour_(colour), rows_{std::move(firstRows), std::move(secondRows)} {
        stepCounter = 9;
    }
    void StartTick() override { selectedCards = {}; }
    bool Step(int stage) override;
    virtual const char* Prompt() const = 0;

  private:
    CardColors colour_;
    std::array<std::vector<int>, 2> rows_;
};

// 01-1-010 Counterweight: Round effect: acts when played and keeps what it gave until your next turn.
// Two opponent cards turned black.
class Counterpart : public RecolourPair {
  public:
    Counterpart() : RecolourPair(CardColors::black, {4, 5}, {4, 5}) {}

  protected:
    const char* Prompt() const override { return "CONVERT"; }
};

// 03-1-023 Dread: Round effect: acts when played and keeps what it gave until your next turn.
class Phobia : public OneRoundCard {
  public:
    Phobia() { stepCounter = 5; }
    CommunityCard* selectedCard = nullptr;

  protected:
    void StartTick() override { selectedCard = nullptr; }
    bool Step(int stage) override;
};

// 02-1-007 Frozen Accounts: Round effect: freeze cards until your next turn.
class FrozenAssets : public OneRoundCard {
  public:
    FrozenAssets() { stepCounter = 5; }
    CommunityCard* selectedCard = nullptr;

  protected:
    void StartTick() override { selectedCard = nullptr; }
    bool Step(int stage) override;
};

// 01-2-007 Bright Herald: Round effect: protects until your next turn.
class Gabriel : public OneRoundCard {
  public:
    Gabriel() { stepCounter = 4; }

  protected:
    bool Step(int stage) override;
};

// 04-1-024 Mind Meld: Round effect: acts when played and keeps what it gave until your next turn.
class Neuromerge : public OneRoundCard {
  public:
    Neuromerge() { stepCounter = 9; }
    std::vector<CommunityCard*> pickedCards;
    bool CanPlayRightNow() const override;

  protected:
    void StartTick() override { pickedCards.clear(); }
    bool Step(int stage) override;
};

// 04-1-025 Sage: Round effect: acts when played and keeps what it gave until your next turn.
class Maven : public OneRoundCard {
  public:
    Maven() { stepCounter = 8; }
    CommunityCard *neutralCard = nullptr, *opponentCard = nullptr, *selfCard = nullptr;
    bool CanPlayRightNow() const override;

  protected:
    bool Step(int stage) override;
};

// 03-1-024 Chokehold: Round effect: freezes and protects until your next turn.
class Suffocator : public OneRoundCard {
  public:
    Suffocator() { stepCounter = 9; }
    bool revivedCard = true;
    std::vector<CommunityCard*> drawnCards;
    CommunityCard* protecc = nullptr;
    bool movedToOpp = false;

  protected:
    void StartTick() override { drawnCards.clear(); }
    bool Step(int stage) override;
};

// 04-1-023 The Scarecrow: Round effect: protects until your next turn.
class TheScarecrow : public OneRoundCard {
  public:
    TheScarecrow() { stepCounter = 9; }
    std::vector<CommunityCard*> shuffledCards;
    std::vector<CommunityCard*> cardsToDrag;
    bool CanPlayRightNow() const override;

  protected:
    void StartTick() override { shuffledCards.clear(); }
    bool Step(int stage) override;
};

// 03-2-009 Slow Venom: Round effect: acts when played and kills at the start of your next turn.
class Poison : public OneRoundCard {
  public:
    Poison() { stepCounter = 4; }
    CommunityCard* cardSelected = nullptr;
    CardColors colorSelected = CardColors::blue;

  protected:
    bool Step(int stage) override;
    int MomentStages() const override { return 1; }
    void MomentStage() override;
};

// 01-1-014 Lockdown: Round effect: freezes cards until your next turn.
class HardFreeze : public OneRoundCard {
  protected:
    void StartTick() override { stepCounter = 4; }
    bool Step(int stage) override;
};

// 04-1-029 Grim Order: Round effect: acts when played; destroyed at the start of your next turn.
class GrimOrder : public OneRoundCard {
  public:
    GrimOrder() { stepCounter = 7; }
    CommunityCard *card1 = nullptr, *card2 = nullptr;

  protected:
    void StartTick() override;
    bool Step(int stage) override;
};

// 04-1-030 Red Dawn: Round effect: acts when played; destroyed at the start of your next turn.
class RedSky : public OneRoundCard {
  public:
    RedSky() { stepCounter = 5; }
    int doubleCardValueActions = 2;
    CommunityCard* cardToDouble = nullptr;
    std::vector<FactionCard*> lastingEffectsRemoved;

  protected:
    void StartTick() override { lastingEffectsRemoved.clear(); }
    bool Step(int stage) override;
};

// 04-1-022 Standard: Round effect: acts when played and keeps what it gave until your next turn.
// Two board cards swapped with afterlife cards, the revived ones protected. The card the first
// swap sent to the afterlife is not offered back by the second.
class Criterion : public OneRoundCard {
  public:
    Criterion() { stepCounter = 2; }  // the placement and the booking, then the swaps
    int swapsLeft = 2;
    std::vector<CommunityCard*> revivedCards;
    CommunityCard* killedCard1 = nullptr;
    CommunityCard* killedCard2 = nullptr;

  protected:
    void NextStep() override;
};

// 01-1-013 Relief Column: Round effect: acts when played; destroyed at the start of your next turn.
// A card of each side turned brown.
class Salvation : public RecolourPair {
  public:
    Salvation() : RecolourPair(CardColors::brown, {1, 2}, {4, 5}) {}

  protected:
    const char* Prompt() const override { return "ALTER"; }
};
