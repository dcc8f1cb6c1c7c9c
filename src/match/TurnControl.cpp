#include "src/match/TurnControl.h"

#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"

void TurnControl::SetStartingCard(CommunityCard* card) {
    if (!card) return;
    auto& light = TurnGraphServices::Get().lightPhase;
    const bool aiTurn = GameManager::IsAITurn();
    for (size_t i = 0; i < startingCardMovements.size(); ++i) {
        startingCardMovements[i] = card->properties.movements[i];
        if (startingCardMovements[i] != 0 && light) light(2, !aiTurn);
    }
    startingCardHasFaction = card->properties.factionDraws > 0;
    if (startingCardHasFaction && light) light(4, GameManager::LocalTurnNow() && !aiTurn);
    startingCard = card;
}

int TurnControl::GetDrawsByPhase() const {
    switch (static_cast<DrawPhase>(drawPhase)) {
        case DrawPhase::draws0:
            return draws0;
        case DrawPhase::draws1:
            return draws1;
        case DrawPhase::draws2:
            return draws2;
    }
    return 0;
}
