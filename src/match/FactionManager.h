#pragma once
// The faction side of the match as far as the board and the loop use it: the pending faction
// cards whose first element holds the tick, the hands, the placed lasting effects and their slots.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"

class CommunityCard;
class FactionCard;

class FactionManager : public kyx::Component {
  public:
    static inline FactionManager* instance = nullptr;

    // Every faction card object of the match, by side (the local player's, the opponent's).
    std::vector<FactionCard*> p1factioncards;
    std::vector<FactionCard*> p2factioncards;
    std::vector<FactionCard*> pendingFactionCards;
    std::vector<FactionCard*> P1Hand;
    std::vector<FactionCard*> P2Hand;
    std::vector<FactionCard*> rowEffects;
    std::array<FactionCard*, 4> rowEffectsCards{};  // slots of rows 1, 2, 4, 5
    std::vector<CommunityCard*> possiblePicks;
    // The current step's tick budget, copied when a card's action takes its origin.
    int counter = 0;

    FactionManager() { instance = this; }
    ~FactionManager() override {
        if (instance == this) instance = nullptr;
    }

    // Runs the first pending faction card's script for one tick.
    void CustomUpdate();
    // Fills both faction decks at the start of the match; the faction decks arrive with the deck
    // builder, so nothing is dealt yet.
    virtual void FillFactionDecks() {}
    // The first faction cards of the local deck refresh their art (at most count).
    virtual void RefreshFirstDeckArt(int /*count*/) {}
    virtual void DrawFaction(const std::string& /*deckOwner*/, const std::string& /*handOwner*/) {}

    // The last card of the owner's side with that id; none logs why.
    FactionCard* GetFactionCardByID(const std::string& owner, const std::string& cardID) const;

    FactionCard* FirstPending() const {
        return pendingFactionCards.empty() ? nullptr : pendingFactionCards.front();
    }
};
