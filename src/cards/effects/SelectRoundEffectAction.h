#pragma once
// The local player's choice of one of several round-effect cards on the table: the round-effects
// viewer offers its select button on a pinned card the choice accepts, and the button answers.
// Nothing is sent; the card script that queued it harvests selectedCard.
#include <string>
#include <vector>

#include "src/match/KyXAction.h"

class RoundEffectCard;

class SelectRoundEffectAction : public KyXAction {
  public:
    explicit SelectRoundEffectAction(std::vector<RoundEffectCard*> possibleCards,
                                     std::string buttonText = "Select");
    std::vector<RoundEffectCard*> possibleCards;
    std::string buttonText;
    RoundEffectCard* selectedCard = nullptr;

    bool Offers(const RoundEffectCard* card) const;
    // The viewer's select button; a card not on offer is refused (logged).
    void Select(RoundEffectCard* card);
    void FinishSelection();
    // First tick: takes its origin; with nothing on offer it ends at once. Then it ends on the tick
    // after a card was chosen.
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectRoundEffectAction"; }
};
