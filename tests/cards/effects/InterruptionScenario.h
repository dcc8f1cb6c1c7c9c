#pragma once
// The interruption-card fixture: the card-scenario fixture (two clients, the host on turn in
// round 1, no turn graph) whose host holds one interruption card. The scenario lays it on the
// table, opens the interruption exchange as the turn graph does, presses the card in the menu and
// enters the moment; the host's player answers the card's choices through the card-scenario
// calls (Drop, Skip) and PickInMoment, PickRowInMoment; both clients must agree after every move.
//
//   InterruptionScenario s("TheAccountant", "1: 5 6 | 2: 6");
//   s.Activate();                                  // laid, offered at its moment, pressed
//   s.Enter();                                     // its moment list runs on both clients
//   EXPECT_TRUE(s.Ends());                         // revealed, acted, destroyed on both

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/RoundEffectMode.h"
#include "src/match/TurnControl.h"
#include "tests/cards/faction/ScenarioCards.h"
#include "tests/support/TwoClientMatch.h"

class InterruptionRFX;

namespace kyx::test {

using Names = std::vector<std::string>;

class InterruptionScenario {
  public:
    // The card's moment is the turn start, in its owner's turn, unless settings say otherwise.
    InterruptionScenario(const std::string& className, const std::string& board,
                         const std::string& settings = InterruptionSettings("TurnStart", "Self"));

    std::unique_ptr<kyx::test::CardScenario> scenario;
    kyx::test::CardScenario& s() { return *scenario; }
    MatchClient& host() { return scenario->host(); }
    MatchClient& guest() { return scenario->guest(); }

    // The host's player plays the card from the hand: it lies face down on the host's table.
    void Lay();
    // The host's graph asks interrupter for the moment; the names of the cards the interrupter's
    // menu offers once the exchange has reached it (empty when no menu opens).
    Names Offer(MatchClient& interrupter, InterruptionMoment moment);
    // The interrupter presses the first card its menu offers; both settle.
    void PressFirst(MatchClient& interrupter);
    // Lay, Offer to the host at the card's moment, PressFirst.
    void Activate(InterruptionMoment moment = InterruptionMoment::TurnStart);
    // The host's graph enters the moment list (host's view; by default the turn start), then runs
    // until a choice waits or the moment is over.
    void Enter(RoundEffectMode mode = RoundEffectMode::TurnSt1);
    // The choice waiting in the moment list: board-text names of the cards on offer (the rows of
    // a row choice as numbers); empty once the moment is over.
    Names MomentOffered();
    // The host's player answers the waiting card or row choice; the answer is read at the card's
    // next tick, then both agree.
    void PickInMoment(const std::string& card);
    void PickRowInMoment(int row);
    // The rows the waiting drag may take its card to.
    std::vector<int> DragRows();
    // The moment is over on both clients; both agree.
    bool MomentEnds();
    // The client's table card of the host (none once destroyed).
    InterruptionRFX* Card(MatchClient& client);

  private:
    void Answer(const std::function<void()>& answer);
    bool MomentOver();
};

}  // namespace kyx::test
