#pragma once
// A community card of the match: its private copy of the catalogue entry and its statuses.

#include "src/match/Card.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCardValues.h"

class FactionCard;

class CommunityCard : public Card {
public:
    CommunityCard() : statusManager(*this) {}

    CommunityCardValues properties;
    CommCardStatusManager statusManager;
    FactionCard* factionRelated = nullptr;
    CardType cardType = CardType::community;

    // Takes a match copy of a catalogue entry; the value and colour before statuses start from it.
    void SetProperties(CommunityCardValues values);

    // Every frame the derived value and flags follow the statuses.
    void Update() override;

    void RemoveLastingEffectStatus();
    void RestartCardValue();
    // The card's community draws are granted to the turn when it leaves its row with lit icons.
    void AddDrawsToCounter();

    // Presentation of the face; nothing to do without a renderer.
    virtual void UpdateArtWork() {}
    virtual void RefreshCard() {}
    virtual void RechargeDust(int /*frames*/) {}
};
