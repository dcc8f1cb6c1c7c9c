/*
 * Builds a card scenario on the game's own faction catalogue by passing both decks to the base
 * class.
 */
#include "tests/cards/faction/KillScenario.h"

namespace kyx::test {

KillScenario::KillScenario(std::vector<std::string> hostDeck, Factions hostFaction,
                           std::vector<std::string> guestDeck)
    : CardScenario(std::move(hostDeck), std::move(guestDeck), hostFaction, GameFactionCards()) {}

}  // namespace kyx::test
