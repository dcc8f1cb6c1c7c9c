#include "src/match/FactionManager.h"

#include "engine/core/Log.h"
#include "src/match/FactionCard.h"
#include "src/match/MatchHub.h"

void FactionManager::CustomUpdate() {
    if (FactionCard* first = FirstPending()) first->CustomUpdate();
}

FactionCard* FactionManager::GetFactionCardByID(const std::string& owner, const std::string& cardID) const {
    const auto& pool = SideOfPlayer(owner) == 1 ? p1factioncards : p2factioncards;
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if ((*it)->cardID == cardID) return *it;
    kyx::Debug::LogError("Card not found: " + cardID + " in owner: " + owner);
    return nullptr;
}
