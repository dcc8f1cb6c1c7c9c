// The stand-in server's answer to a pack opening (request to answer, on 127.0.0.1; each opening
// draws a pack and keeps it pending), and one faction's collection grid built in the main menu
// with the program's own card faces, drawn once offscreen.
#include <benchmark/benchmark.h>

#include "bench/support/BenchServer.h"
#include "bench/support/HeadlessMainMenu.h"
#include "engine/core/Strings.h"
#include "src/account/PlayerData.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/UIManagerMainMenu.h"

namespace {

// The grid first: the server's engine lives until the program ends, and one engine runs at a time.
void BM_CollectionGrid(benchmark::State& state) {
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Offscreen, "Ann");
    if (!scene.ok()) {
        state.SkipWithError(scene.failure().c_str());
        return;
    }
    scene.Open();
    auto* menu = scene.engine.FindObjectOfType<kyx::UIManagerMainMenu>();
    kyx::GameObject* window = menu ? menu->panels[1]->FindChild("CollectionWindow") : nullptr;
    if (!window) {
        state.SkipWithError("no collection window in the main menu");
        return;
    }
    menu->panels[1]->SetActive(true);
    window->SetActive(true);
    auto* collection = window->GetComponent<kyx::DeckCollection>();
    collection->factionSelected = 1;  // razorcorp: its starter cards owned, the rest missing
    kyx::PlayerCards owned;
    owned.legendaries = "02-3-004,02-3-002";
    owned.epics = "02-2-005,02-2-006,02-2-008,02-2-009,02-2-012";
    owned.actions = "02-1-002,02-1-003,02-1-004,02-1-006,02-1-011,02-1-015,02-1-016,02-1-019";
    owned.neutrals = "02-4-001,02-4-007,02-4-010,02-4-019,02-4-022";
    for (auto _ : state) {
        collection->InstantiateCards(owned);
        scene.engine.RunFrames(1);  // the grid laid out and drawn
    }
    state.counters["tiles"] = static_cast<double>(collection->allFactionCards.size());
}
BENCHMARK(BM_CollectionGrid)->Unit(benchmark::kMillisecond);

void BM_PackAnswer_Server(benchmark::State& state) {
    static kyx::BenchServer s;
    if (!s.ok() || !s.Seed("test/seed/currency/Bench", R"({"packages": 100000})")) {
        state.SkipWithError(("no stand-in server: " + s.failure()).c_str());
        return;
    }
    for (auto _ : state) {
        std::string answer = s.Post("store/open_carbon_pack/Bench", "5");
        if (answer.empty()) state.SkipWithError("the pack request failed");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_PackAnswer_Server)->Unit(benchmark::kMillisecond);

}  // namespace
