// The record of a whole match written as its body and read back, a whole match with faction
// cards played with both clients' recorders on and off (the recorder's cost), and the whole
// replay of such a match.

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "src/match/GameManager.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/RecordModel.h"
#include "tests/support/ReplayMatch.h"
#include "tests/support/TwoClientMatch.h"

namespace {

kyx::MatchRecorderManager* RecorderFor(kyx::test::MatchClient& client) {
    auto* recorder =
        kyx::GameObject::Create("MatchRecorderManager")->AddComponent<kyx::MatchRecorderManager>();
    recorder->hub = &client.hub;
    client.recorder = recorder;
    return recorder;
}

}  // namespace

static void BM_RecordWriteRead(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    kyx::test::TwoClientMatch match(kyx::test::FactionMatchConfig());
    kyx::MatchRecorderManager* host = RecorderFor(match.host());
    RecorderFor(match.guest());
    if (!match.PlayUntilFinished() || !host->record || !host->record->matchActions) {
        state.SkipWithError("the match did not finish with a record");
        return;
    }
    const kyx::RecordDataContainer record = *host->record;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string body = kyx::WriteRecordBody(record);
        kyx::RecordDataContainer back = kyx::ReadRecordBody(body);
        bytes = body.size();
        benchmark::DoNotOptimize(back.matchActions->size());
    }
    state.counters["steps"] = static_cast<double>(record.matchActions->size());
    state.counters["body_bytes"] = static_cast<double>(bytes);
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_RecordWriteRead)->Unit(benchmark::kMicrosecond);

// The same match with and without both recorders, in one program so that an interleaved run
// (--benchmark_enable_random_interleaving) compares like with like.
static void PlayFactionMatches(benchmark::State& state, bool recorded) {
    kyx::Debug::SetTerminalEnabled(false);
    for (auto _ : state) {
        kyx::test::TwoClientMatch match(kyx::test::FactionMatchConfig());
        if (recorded) {
            RecorderFor(match.host());
            RecorderFor(match.guest());
        }
        if (!match.PlayUntilFinished()) state.SkipWithError("the match did not finish");
        benchmark::DoNotOptimize(match.host().game().gameResult);
    }
    kyx::Debug::SetTerminalEnabled(true);
}

static void BM_WholeMatchWithFactionCardsRecorded(benchmark::State& state) {
    PlayFactionMatches(state, true);
}
BENCHMARK(BM_WholeMatchWithFactionCardsRecorded)->Unit(benchmark::kMillisecond);

static void BM_WholeMatchWithFactionCardsUnrecorded(benchmark::State& state) {
    PlayFactionMatches(state, false);
}
BENCHMARK(BM_WholeMatchWithFactionCardsUnrecorded)->Unit(benchmark::kMillisecond);

// The host's record of a whole faction-card match replayed to its end at the top speed.
static void BM_ReplayWholeMatch(benchmark::State& state) {
    kyx::Debug::SetTerminalEnabled(false);
    const kyx::test::MatchConfig config = kyx::test::FactionMatchConfig();
    const kyx::test::RecordedMatch live = kyx::test::PlayRecordedMatch(config);
    if (!live.finished || !live.record) {
        state.SkipWithError("the match did not finish with a record");
        return;
    }
    int ticks = 0;
    for (auto _ : state) {
        kyx::test::ReplayClient replay(*live.record, config, 3);
        ticks = 0;
        replay.eachTick = [&] { ++ticks; };
        if (!replay.RunToEnd()) state.SkipWithError("the replay did not reach the end");
        benchmark::DoNotOptimize(replay.turnBoards.size());
    }
    // The ticks tell a longer replay from a costlier tick when the time moves.
    state.counters["ticks"] = ticks;
    state.counters["steps"] = static_cast<double>(live.record->matchActions->size());
    kyx::Debug::SetTerminalEnabled(true);
}
BENCHMARK(BM_ReplayWholeMatch)->Unit(benchmark::kMillisecond);
