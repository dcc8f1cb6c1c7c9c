#pragma once
// A match against the computer on one headless client: the scripted player plays the local
// side, the client's computer player the other, every string through the loopback relay and
// the real move dispatcher.
#include "tests/support/MatchHarness.h"

namespace kyx::test {

// The whole-match configuration against "Machine", with the machine's deck of computer cards
// when withFactionCards.
MatchConfig ComputerMatchConfig(bool withFactionCards = false);

class ComputerMatch : public MatchHarness {
  public:
    explicit ComputerMatch(MatchConfig config);
    // Until the result; the local side makes the scripted player's moves on its turns.
    bool PlayUntilFinished(int maxTicks = 60000);
    // Moves the computer sent through the relay (starting cards and movements).
    int ComputerMoves() const;
};

}  // namespace kyx::test
