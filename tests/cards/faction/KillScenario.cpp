#include "tests/cards/faction/KillScenario.h"

namespace faction_testing {

KillScenario::KillScenario(std::vector<std::string> hostDeck, Factions hostFaction,
                           std::vector<std::string> guestDeck)
    : CardScenario(std::move(hostDeck), std::move(guestDeck), hostFaction, GameFactionCards()) {}

}  // namespace faction_testing
