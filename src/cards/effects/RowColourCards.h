#pragma once
// The lasting effects that act on the cards of the drawn colour arriving in their row: send them
// to the mirrored row (BlackMirror) or to the outer row of their side (SpecialDelivery), kill them
// (MouseTrap), or answer each new one by killing the biggest card of the mirrored row
// (Bladestorm) or doubling the smallest card of their own row (Particulizer); ColorChangeLEC gives
// every card of its row its own colour.

#include <vector>

#include "src/cards/effects/LastingEffectCard.h"

class CommunityCard;

void RegisterRowColourCards();

// The computer's choice of its row for BlackMirror and MouseTrap: the rows 1 and 2 of the local
// player, the one with more cards when both slots are free. Sets bestRowForAIPlay; -100 when both
// slots are taken.
float ComputerRowChoice(const LastingEffectCard& card);
// The computer places card in row (its choice when that slot is free) without a message.
void ComputerPlaces(LastingEffectCard& card, int row);

// 03-4-007 Dark Glass: Lasting effect: take the top community card; cards of its colour arriving here go to
// the mirrored row.
class BlackMirror : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    void PreActivateActions(int row) override;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float ValueOnBoard() const override;
    float AIValue() const override { return ComputerRowChoice(*this); }
    void IAPlaceCard(int row) override { ComputerPlaces(*this, row); }
};

// 02-4-010 Cutter Line: Lasting effect: each card of the drawn colour arriving here kills the biggest card of
// the mirrored row.
class Bladestorm : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsOnRow;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

// 02-2-004 Doubler Mill: Lasting effect: each card of the drawn colour arriving here doubles the smallest
// card of this row.
class Particulizer : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float AIValue() const override { return 1000; }
};

// 04-1-020 Stained Glass: Lasting effect: every card of its row takes the colour purple.
class ColorChangeLEC : public LastingEffectCard {
  public:
    CardColors cardColor = CardColors::purple;
    void RowEffectMove() override;
    // Its own colour status: the card is handled, and leaving the row takes the colour away.
    void Recolour(CommunityCard& card, CardColors colour) override;
    float ValueOnBoard() const override;

  protected:
    void ApplyOwnSettings(const nlohmann::json& settings) override;
};

// 03-1-017 Dead Drop: Lasting effect: cards of the drawn colour arriving here are sent to the outer row.
class SpecialDelivery : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float ValueOnBoard() const override;
    float AIValue() const override { return 1000; }
};

// 02-1-006 Snap Wire: Lasting effect: take the top community card; kill every card of its colour that enters
// this row.
class MouseTrap : public LastingEffectCard {
  public:
    std::vector<CommunityCard*> cardsToMove;
    void RowEffectMove() override;
    float ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) override;
    float ValueOnBoard() const override;
    float AIValue() const override;
    void IAPlaceCard(int row) override { ComputerPlaces(*this, row); }
};
