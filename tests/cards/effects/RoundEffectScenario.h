#pragma once
// Round-effect scenarios on the game's own catalogue: the host plays a round-effect card as a
// kill scenario does, and the scenario then moves both clients on through rounds and opens
// round-effect moments as the host's turn graph would (a mode change through the relay), with
// exact agreement of both clients, their tables of round-effect cards included, after each.

#include <string>

#include "src/match/RoundEffectMode.h"
#include "tests/cards/faction/KillScenario.h"

namespace faction_testing {

class RoundEffectScenario : public KillScenario {
  public:
    using KillScenario::KillScenario;

    // The round-effect cards on the host's table: its own (or the guest's), in table order.
    Cards Table(bool own = true);
    // Both clients are in that round now (the scenario drives no turn graph).
    void SetRound(int round);
    void NextRound();
    // The host opens the moment; both clients serve it to its end and must agree.
    void Enter(RoundEffectMode mode);
    // Protects a board-text card (no father card) on both clients.
    void SetProtected(const std::string& card);
    // Gives a board-text card a changed value (no father card) on both clients.
    void SetValue(const std::string& card, int value);
    // The last count cards of the host's own faction discard, in order.
    Cards DiscardTail(size_t count);
    // How many cards the client holds pending for that moment and round.
    size_t Pending(bool onHost, RoundEffectMode mode, int round);
};

}  // namespace faction_testing
