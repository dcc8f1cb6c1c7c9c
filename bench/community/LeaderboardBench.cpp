// The ranked leaderboard over 10,000 seeded accounts: the stand-in server's answer to
// "ranked_leaderboard/100/10" (request to answer, on 127.0.0.1), and the client's mapping of that
// answer and its layout into the leaderboard's reused rows of the main menu.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/BenchServer.h"
#include "bench/support/HeadlessMainMenu.h"
#include "src/community/Leaderboard.h"
#include "src/services/JsonHelper.h"

namespace {

// The server with 10,000 seeded accounts, made once for both benchmarks.
kyx::BenchServer& Server() {
    static kyx::BenchServer s;
    static const bool seeded =
        s.ok() && s.Seed("test/seed/accounts", R"({"count": 10000, "topMmr": 3990, "mmrStep": 10})");
    (void)seeded;
    return s;
}

std::string Ranked(kyx::BenchServer& s) {
    return s.Get(kyx::Leaderboard::kRankedPath);
}

void BM_Leaderboard10k_Server(benchmark::State& state) {
    kyx::BenchServer& s = Server();
    if (!s.ok()) {
        state.SkipWithError(("no seeded stand-in server: " + s.failure()).c_str());
        return;
    }
    for (auto _ : state) {
        std::string answer = Ranked(s);
        if (answer.empty()) state.SkipWithError("the ranked request failed");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_Leaderboard10k_Server)->Unit(benchmark::kMillisecond);

void BM_Leaderboard10k_Client(benchmark::State& state) {
    kyx::BenchServer& s = Server();
    const std::string answer = s.ok() ? Ranked(s) : std::string();
    if (answer.empty()) {
        state.SkipWithError("no answer from the seeded stand-in server");
        return;
    }
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Null, "Bench");
    if (!scene.ok()) {
        state.SkipWithError(scene.failure().c_str());
        return;
    }
    scene.Open();
    auto* board = scene.engine.FindObjectOfType<kyx::Leaderboard>();
    if (!board) {
        state.SkipWithError("no leaderboard in the main menu");
        return;
    }
    board->screen->SetActive(true);
    for (auto _ : state) {
        auto rows = kyx::JsonHelper::getJsonArray<kyx::LeaderboardPanelDB>(answer);
        board->ShowRanked(*rows);
    }
    state.counters["rows"] = static_cast<double>(board->panels.size());
}
BENCHMARK(BM_Leaderboard10k_Client)->Unit(benchmark::kMillisecond);

}  // namespace
