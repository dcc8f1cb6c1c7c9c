#pragma once
// Lasting effects that answer moves into their row: Negotiator (draw two, kill the lower),
// Scrambler (new colours), Immortal (a swap with the afterlife) and Plus5Minus5 (+5 or -5 to two
// colours; placed onto a taken slot it destroys that card instead of staying).

#include <vector>

#include "src/cards/effects/LastingEffectCard.h"

class CommunityCard;

void RegisterMoveTriggeredCards();

// 01-1-016 Mediator: Lasting effect: moving cards here draws two and kills the lowest.
class Negotiator : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsOnRow;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

// 03-1-018 Scrambler: Lasting effect: cards moving here take new random colours.
// Its colours are the next ones of the match's shared colour sequence, drawn in the same order on
// both clients.
class Scrambler : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsOnRow;
    void RowEffectMove() override;
    // A colour of no father, so it stays, and the handled mark.
    void Recolour(CommunityCard& card, CardColors colour) override;
    float ValueOnBoard() const override;
    float AIValue() const override { return 1000; }
};

// 01-4-005 Undying Watch: Lasting effect: swaps with the afterlife when cards of its colour move here.
class Immortal : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    bool positive = false;  // it sits on its owner's side
    void PreActivateActions(int row) override;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

// 04-1-021 Balance Scales: Lasting effect: cards moving here gain or lose 5.
class Plus5Minus5 : public LastingEffectCard {
  public:
    Plus5Minus5() { offersOccupiedSlots = true; }
    CardColors colorToAffect1 = CardColors::blue, colorToAffect2 = CardColors::green;
    bool addValue = true;
    mutable bool removingEffect = false;
    bool IsPlus5Minus5() const override { return true; }
    void CheckPossibleRows() override;
    void PreActivateActions(int row) override;
    void RowEffectMove() override;
    void RowEffectRemoveEffect(int row) override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float ValueOnBoard() const override;
    float AIValue() const override;
    void IAPlaceCard(int row) override;

  protected:
    void ApplyOwnSettings(const nlohmann::json& settings) override;

  private:
    bool Affects(CardColors colour) const { return colour == colorToAffect1 || colour == colorToAffect2; }
    bool removalQueued_ = false;
};
