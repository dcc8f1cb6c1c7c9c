#pragma once
// The card scenario on the game's own faction catalogue: the host's deck by card ids, read from the
// catalogue of hostFaction. Its moves are the card scenario's (CardScenario.h).

#include <string>
#include <vector>

#include "tests/cards/faction/CardScenario.h"

namespace kyx::test {

class KillScenario : public CardScenario {
  public:
    KillScenario(std::vector<std::string> hostDeck, Factions hostFaction,
                 std::vector<std::string> guestDeck = {});
};

}  // namespace kyx::test
