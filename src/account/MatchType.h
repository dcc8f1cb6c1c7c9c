#pragma once
// The descriptor of the current match, with the results the server reports at its end.
#include <string>

#include "src/match/MatchTypes.h"

namespace kyx {

struct MatchType {
    TypeOfMatch type = TypeOfMatch::casual;
    Factions currentFaction = Factions::alphaguard;
    std::string matchState = "Playing";
    int experienceGained = 0;
    int currencyGained = 0;
    int mmrGained = 0;
    int levelCurrencyReward = 0;
    int levelDnaReward = 0;
    int levelPacksReward = 0;
    // The local player's level before the server booked this match's gains; -1 until it has.
    int levelBefore = -1;
};

}  // namespace kyx
