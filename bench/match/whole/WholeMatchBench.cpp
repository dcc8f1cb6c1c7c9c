// A whole seeded match between two headless clients: round 0, eight rounds of two turns with
// scripted picks and movements (and faction plays), the game-end round and the result, on the
// virtual clock.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/GameManager.h"
#include "tests/support/TestCards.h"
#include "tests/support/TwoClientMatch.h"

// Both clients, from the first tick to the result.
static void PlayWholeMatches(benchmark::State& state, const kyx::test::MatchConfig& config) {
    kyx::Debug::SetTerminalEnabled(false);
    int ticks = 0;
    for (auto _ : state) {
        kyx::test::TwoClientMatch match(config);
        if (!match.PlayUntilFinished()) state.SkipWithError("the match did not finish");
        ticks = match.ticks();
        benchmark::DoNotOptimize(match.host().game().gameResult);
    }
    state.counters["match_ticks"] = ticks;
    state.counters["match_seconds_at_real_speed"] = ticks / 50.0;
    kyx::Debug::SetTerminalEnabled(true);
}

static void BM_WholeMatch(benchmark::State& state) {
    kyx::test::MatchConfig config = kyx::test::WholeMatchConfig();
    config.communityDeck = kyx::test::HostLeadsDeck();
    PlayWholeMatches(state, config);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

// The same with a faction card played by each side every turn (the movement cards and the card
// with no effect).
static void BM_WholeMatchWithFactionCards(benchmark::State& state) {
    PlayWholeMatches(state, kyx::test::FactionMatchConfig());
}
BENCHMARK(BM_WholeMatchWithFactionCards)->Unit(benchmark::kMillisecond);
