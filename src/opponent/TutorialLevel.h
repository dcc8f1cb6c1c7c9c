#pragma once
// Lesson data: the deck overrides by which a lesson replaces a match's set-up.
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/MatchTypes.h"

namespace kyx {

struct CommunityDeckOverride {
    std::vector<CommunityCardValues> communityDeck;  // in deck order
};

struct FactionDeckOverride {
    Factions faction = Factions::alphaguard;
    std::vector<std::string> factionDeck;  // faction card ids in deck order; "" = an empty slot
};

struct TutorialLevel {
    std::string tutorialTitle;
    bool hasCommunityDeckOverride = false;
    CommunityDeckOverride communityDeckOverride;
    bool hasPlayerDeckOverride = false;
    FactionDeckOverride playerDeckOverride;
    bool hasMachineDeckOverride = false;
    FactionDeckOverride machineDeckOverride;
};

}  // namespace kyx
