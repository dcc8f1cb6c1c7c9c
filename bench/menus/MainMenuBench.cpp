// One main-menu frame drawn offscreen at 1280x720, with every area panel, the play section and the
// pack opener built and shown at once.
#include <benchmark/benchmark.h>

#include "bench/support/HeadlessMainMenu.h"
#include "src/account/PlayerData.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/UIManagerMainMenu.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Offscreen, "Ann");
    if (!scene.ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    scene.hub().localPlayer.unlocked_decks = {"razorcorp"};
    scene.hub().localPlayer.packages = 2;
    scene.Open();
    kyx::Engine& engine = scene.engine;
    auto* menu = engine.FindObjectOfType<kyx::UIManagerMainMenu>();
    for (kyx::GameObject* panel : menu->panels) panel->SetActive(true);
    menu->playPanel->SetActive(true);
    if (kyx::GameObject* packs = kyx::GameObject::Find("PackOpener")) {
        if (auto* window = packs->GetComponent<kyx::OpenPackManager>()) window->OpenPackWindow();
    }
    engine.RunFrames(30);  // caches warm
    for (auto _ : state) engine.RunFrames(1);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
