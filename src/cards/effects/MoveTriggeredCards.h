#pragma once
// Lasting effects that answer moves into their row: Negotiator (draw two, kill the lower),
// Scrambler (new colours), Immortal (a swap with the afterlife) and Plus5Minus5 (+5 or -5 to two
// colours; placed onto a taken slot it destroys that card instead of staying).

#include <vector>

#include "engine/core/Random.h"
#include "src/cards/effects/LastingEffectCard.h"

class CommunityCard;

void RegisterMoveTriggeredCards();

class Negotiator : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsOnRow;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

// Its colours come from a sequence seeded alike on both clients at placement, drawn in the same
// order on both.
class Scrambler : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsOnRow;
    void PreActivateActions(int row) override;
    void RowEffectMove() override;
    float ValueOnBoard() const override;
    float AIValue() const override { return 1000; }

  private:
    kyx::RandomSource colours_;
};

class Immortal : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    bool positive = false;  // it sits on its owner's side
    void PreActivateActions(int row) override;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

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
