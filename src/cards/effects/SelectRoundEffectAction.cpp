/*
 * A queued choice of one round-effect card: Select records an offered card, and the next
 * CustomUpdate tick takes the action off its list, with selectedCard left for whoever queued it.
 */
#include "src/cards/effects/SelectRoundEffectAction.h"

#include <algorithm>

#include "engine/core/Log.h"

SelectRoundEffectAction::SelectRoundEffectAction(std::vector<RoundEffectCard*> cards, std::string text)
    : possibleCards(std::move(cards)), buttonText(std::move(text)) {
    playerControlled = true;
}

bool SelectRoundEffectAction::Offers(const RoundEffectCard* card) const {
    return card && std::find(possibleCards.begin(), possibleCards.end(), card) != possibleCards.end();
}

void SelectRoundEffectAction::Select(RoundEffectCard* card) {
    if (!Offers(card)) {
        kyx::Debug::LogError("SelectRoundEffectAction: the chosen card is not on offer");
        return;
    }
    selectedCard = card;
}

// Ends the choice with or without a card; before the first tick it does nothing, because inProcess
// is still false.
void SelectRoundEffectAction::FinishSelection() {
    if (inProcess) RemoveActionFromList();
}

void SelectRoundEffectAction::CustomUpdate() {
    if (!inProcess) {
        AssignOrigin();
        if (possibleCards.empty()) return RemoveActionFromList();
        inProcess = true;
        return;
    }
    if (selectedCard) RemoveActionFromList();
}
