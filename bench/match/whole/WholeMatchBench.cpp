// A whole seeded match between two headless clients: round 0, eight rounds of two turns with
// scripted picks and movements, the game-end round and the result, on the virtual clock.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/GameManager.h"
#include "tests/actions/turns/WholeMatchDriver.h"

static void BM_WholeMatch(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    int ticks = 0;
    for (auto _ : state) {
        match_testing::MatchConfig config;
        config.communityDeck = turns_testing::HostLeadsDeck();
        turns_testing::WholeMatchDriver match(config);
        if (!match.PlayUntilFinished()) state.SkipWithError("the match did not finish");
        ticks = match.pair().ticks();
        benchmark::DoNotOptimize(match.pair().host().game->gameResult);
    }
    state.counters["match_ticks"] = ticks;
    state.counters["match_seconds_at_real_speed"] = ticks / 50.0;
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);
