// The move-trigger check with all four lasting-effect slots filled on a full board: one whole
// check, from its first tick until every placed card has reacted and it has left the match's
// list. The cards of their colours are all handled already, so each reaction walks its row and
// ends, as most checks of a match do.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/actions/LastingEffectActions.h"
#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/cards/effects/LastingScenario.h"

using namespace kyx::test;

static void BM_LastingEffectTriggerCheck(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    const std::string draws = R"({"requiresDraw":true})";
    LastingScenario s({Lasting("Bladestorm", draws), Lasting("Particulizer", draws),
                       Lasting("Negotiator", draws), Lasting("Scrambler")},
                      "0: 2.1 | 1: 5 6 7 8 | 2: 10 11 12 13 | 3: 15 | 4: 5.1 6.1 7.1 8.1 | 5: 10.1 11.1 12.1 "
                      "13.1 | 6: 3.1");
    s.OnTopOfDeck({"9", "14", "4.1"});  // blue, orange, green: colours their rows do not hold
    const int rows[] = {1, 2, 4, 5};
    for (int i = 0; i < 4; ++i) s.Place(LastingID(static_cast<size_t>(i)), rows[i]);
    s.MoveAndCheck("15", 3);  // every reaction has run once: the rows' cards are handled
    auto& client = s->host();
    s->match.Activate(client);
    GameManager& gm = client.game();
    if (client.factions().rowEffects.size() != 4) state.SkipWithError("not all four slots are filled");
    int ticks = 0;
    for (auto _ : state) {
        gm.pendingActions.push_back(std::make_shared<CheckForMoveTriggeredLECAction>());
        ticks = 0;
        while (!gm.pendingActions.empty()) {
            gm.pendingActions.front()->CustomUpdate();
            ++ticks;
        }
    }
    state.counters["check_ticks"] = ticks;
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_LastingEffectTriggerCheck)->Unit(benchmark::kMicrosecond);
