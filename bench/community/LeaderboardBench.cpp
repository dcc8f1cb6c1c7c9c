// The ranked leaderboard over 10,000 seeded accounts: the stand-in server's answer to
// "ranked_leaderboard/100/10" (request to answer, on 127.0.0.1), and the client's mapping of that
// answer and its layout into the leaderboard's reused rows of the main menu.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessMainMenu.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "src/community/Leaderboard.h"
#include "src/services/JsonHelper.h"
#include "tests/integration/support/DevServer.h"

namespace {

struct SeededServer {
    kyx::DevServer server;
    kyx::NetSystem net;
    kyx::Engine engine;
    std::string token;
    std::string failure;  // what kept the server from being ready
    bool ok = false;

    SeededServer() {
        engine.AddSystem(&net);
        if (!server.Start()) {
            failure = server.error();
            return;
        }
        auto seed = kyx::WebRequest::PostRaw(server.apiBase() + "test/seed/accounts",
                                             R"({"count": 10000, "topMmr": 3990, "mmrStep": 10})",
                                             "application/json");
        if (!Send(*seed, "seeding the accounts")) return;
        auto reg = kyx::WebRequest::PostForm(
            server.apiBase() + "register",
            {{"name", ""}, {"username", "Bench"}, {"mail", ""}, {"password", "pw1234"}});
        if (!Send(*reg, "registering")) return;
        // The registration answers {"result": ..., "token": ...}.
        auto answer = nlohmann::json::parse(reg->text(), nullptr, false);
        if (!answer.is_object() || !answer.contains("token") || !answer["token"].is_string()) {
            failure = "the registration answer holds no token";
            return;
        }
        token = answer["token"].get<std::string>();
        ok = true;
    }
    ~SeededServer() { engine.RemoveSystem(&net); }
    bool Send(kyx::WebRequest& request, const std::string& what) {
        request.Send();
        if (kyx::PumpUntil(
                engine, net, [&] { return request.isDone(); }, 30, 0) &&
            request.succeeded())
            return true;
        failure = what + ": " + std::to_string(request.responseCode()) + " " + request.error() + " " +
                  request.text();
        return false;
    }
    std::string Ranked() {
        auto request = kyx::WebRequest::Get(server.apiBase() + kyx::Leaderboard::kRankedPath);
        request->SetHeader("Authorization", "Bearer " + token);
        return Send(*request, "the ranked request") ? request->text() : std::string();
    }
};

SeededServer& Server() {
    static SeededServer s;
    return s;
}

void BM_Leaderboard10k_Server(benchmark::State& state) {
    SeededServer& s = Server();
    if (!s.ok) {
        state.SkipWithError(("no seeded stand-in server: " + s.failure).c_str());
        return;
    }
    for (auto _ : state) {
        std::string answer = s.Ranked();
        if (answer.empty()) state.SkipWithError("the ranked request failed");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_Leaderboard10k_Server)->Unit(benchmark::kMillisecond);

void BM_Leaderboard10k_Client(benchmark::State& state) {
    SeededServer& s = Server();
    const std::string answer = s.ok ? s.Ranked() : std::string();
    if (answer.empty()) {
        state.SkipWithError("no answer from the seeded stand-in server");
        return;
    }
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Null, "Bench");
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
