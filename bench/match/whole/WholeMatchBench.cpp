// A whole seeded match between two headless clients: round 0, eight rounds of two turns with
// scripted picks and movements, the game-end round and the result, on the virtual clock.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/GameManager.h"
#include "tests/support/TestCards.h"
#include "tests/support/TwoClientMatch.h"

static void BM_WholeMatch(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    int ticks = 0;
    for (auto _ : state) {
        kyx::test::MatchConfig config = kyx::test::WholeMatchConfig();
        config.communityDeck = kyx::test::HostLeadsDeck();
        kyx::test::TwoClientMatch match(config);
        if (!match.PlayUntilFinished()) state.SkipWithError("the match did not finish");
        ticks = match.ticks();
        benchmark::DoNotOptimize(match.host().game().gameResult);
    }
    state.counters["match_ticks"] = ticks;
    state.counters["match_seconds_at_real_speed"] = ticks / 50.0;
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);
