// One main-menu frame drawn offscreen at 1280x720, with every area panel, the play section and the
// pack opener built and shown at once; and the client's own frame at the main menu as the headless
// client runs it.
#include <benchmark/benchmark.h>

#include "bench/support/HeadlessMainMenu.h"
#include "engine/input/EventSystem.h"
#include "src/account/PlayerData.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/UIManagerMainMenu.h"

namespace {

// One frame on its own, so that callgrind's --toggle-collect counts the measured frames alone.
[[gnu::noinline]] void MeasuredFrame(kyx::Engine& engine) {
    engine.RunFrames(1);
}

void BM_MainMenuFrame(benchmark::State& state) {
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Offscreen, "Ann");
    if (!scene.ok()) {
        state.SkipWithError(scene.failure().c_str());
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
    for (auto _ : state) MeasuredFrame(engine);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

// The home area as the headless client shows it: the event system with the mouse resting on the
// menu, the collection of the renderers and the texts' layout, through the null renderer.
void BM_ClientFrameMainMenu(benchmark::State& state) {
    kyx::HeadlessMainMenu scene(kyx::RenderMode::Null, "Ann");
    if (!scene.ok()) {
        state.SkipWithError(scene.failure().c_str());
        return;
    }
    kyx::EventSystem events;
    scene.engine.AddSystem(&events);
    scene.hub().localPlayer.unlocked_decks = {"razorcorp"};
    scene.Open();
    events.InjectPointerMove({640, 360});
    scene.engine.RunFrames(30);
    for (auto _ : state) MeasuredFrame(scene.engine);
    scene.engine.RemoveSystem(&events);
}
BENCHMARK(BM_ClientFrameMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
