// The ranked leaderboard over 10,000 seeded accounts: the stand-in server's answer to
// "ranked_leaderboard/100/10" (request to answer, on 127.0.0.1), and the client's mapping of that
// answer and its layout into the leaderboard's reused rows of the main menu.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "app/MainMenuScene.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/WebRequest.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "src/account/PlayerData.h"
#include "src/community/Leaderboard.h"
#include "src/services/JsonHelper.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/support/DevServer.h"

namespace {

struct SeededServer {
    kyx::DevServer server;
    kyx::NetSystem net;
    kyx::Engine engine;
    std::string token;
    bool ok = false;

    SeededServer() {
        engine.AddSystem(&net);
        if (!server.Start()) return;
        auto seed = kyx::WebRequest::PostRaw(server.apiBase() + "test/seed/accounts",
                                             R"({"count": 10000, "topMmr": 3990, "mmrStep": 10})",
                                             "application/json");
        if (!Send(*seed)) return;
        auto reg = kyx::WebRequest::PostForm(
            server.apiBase() + "register",
            {{"name", ""}, {"username", "Bench"}, {"mail", ""}, {"password", "pw1234"}});
        if (!Send(*reg)) return;
        auto record = nlohmann::json::parse(reg->text(), nullptr, false);
        if (!record.is_array() || record.empty() || !record[0].contains("token")) return;
        token = record[0]["token"].get<std::string>();
        ok = true;
    }
    ~SeededServer() { engine.RemoveSystem(&net); }
    bool Send(kyx::WebRequest& request) {
        request.Send();
        return kyx::PumpUntil(
                   engine, net, [&] { return request.isDone(); }, 30, 0) &&
               request.succeeded();
    }
    std::string Ranked() {
        auto request = kyx::WebRequest::Get(server.apiBase() + kyx::Leaderboard::kRankedPath);
        request->SetHeader("Authorization", "Bearer " + token);
        return Send(*request) ? request->text() : std::string();
    }
};

SeededServer& Server() {
    static SeededServer s;
    return s;
}

void BM_Leaderboard10k_Server(benchmark::State& state) {
    SeededServer& s = Server();
    if (!s.ok) {
        state.SkipWithError(("no seeded stand-in server: " + s.server.error()).c_str());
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
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    kyx::Engine engine;
    kyx::RenderSystem render;
    render.Open({kyx::RenderMode::Null, 1280, 720});
    engine.AddSystem(&render);
    auto* hub = kyx::GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
    hub->localPlayer.playerName = "Bench";
    hub->localPlayer.tutorial_completed = true;
    kyx::GameObject::DontDestroyOnLoad(&hub->gameObject());
    auto* texts = kyx::GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    kyx::GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(kyx::Languages::english);
    engine.RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
    auto* board = engine.FindObjectOfType<kyx::Leaderboard>();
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
    engine.RemoveSystem(&render);
}
BENCHMARK(BM_Leaderboard10k_Client)->Unit(benchmark::kMillisecond);

}  // namespace
