#pragma once
// Lasting effects that answer community draws: the Architect claims the value of its drawn
// card, the Inventor its colour; a later drawn card they claim is pulled into their row, and a
// card both claim is killed by the Architect. Each prepares the deck at placement so that it
// does not draw a claim already on the board.

#include "src/cards/effects/LastingEffectCard.h"

void RegisterDrawTriggeredCards();

// 04-4-011 Master Builder: Lasting effect: claims a value; a later drawn card of that value is pulled into
// its row.
class Architect : public LastingEffectCard {
  public:
    int inventorRowPlayingParticles = -1;
    void PreActivateActions(int row) override;
    void RowEffectDraw(const std::string& drawnCardID) override;
    void CheckIfActionEnded() override;
    float ValueOnBoard() const override;
    float AIValue() const override;
};

// 02-1-001 Prototype Lab: Lasting effect: reacts to community draws, pulling matching cards into its row.
class Inventor : public LastingEffectCard {
  public:
    void PreActivateActions(int row) override;
    void RowEffectDraw(const std::string& drawnCardID) override;
    float ValueOnBoard() const override;
    float AIValue() const override;
    void IAPlaceCard(int row) override;
};
