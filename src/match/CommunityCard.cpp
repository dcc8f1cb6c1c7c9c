#include "src/match/CommunityCard.h"

#include "src/match/GameManager.h"

void CommunityCard::SetProperties(CommunityCardValues values) {
    properties = std::move(values);
    properties.startingValue = properties.value;
    properties.startingCardColor = properties.cardColor;
    cardType = CardType::community;
    statusManager.modifiedValue = properties.value;
    statusManager.modifiedValueF = static_cast<float>(properties.value);
}

void CommunityCard::Update() {
    statusManager.ModifyCardValue();
    statusManager.UpdateStatus();
}

void CommunityCard::RemoveLastingEffectStatus() { statusManager.RemoveLastingEffectStatus(); }

void CommunityCard::RestartCardValue() { statusManager.RestartCardValue(); }

void CommunityCard::AddDrawsToCounter() {
    if (GameManager::instance) GameManager::instance->AddDrawsToTurnControl(properties.communityDraws);
}
