// One main-menu frame drawn offscreen at 1280x720, with every area panel, the play section and the
// pack opener built and shown at once.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/MainMenuScene.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "src/account/PlayerData.h"
#include "src/menus/Menu.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/localization/LocalizationManager.h"

namespace {

void BM_MainMenuFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    kyx::Engine engine;
    kyx::RenderSystem render;
    if (!render.Open({kyx::RenderMode::Offscreen, 1280, 720})) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine.AddSystem(&render);
    auto* hub = kyx::GameObject::Create("PlayerData")->AddComponent<kyx::PlayerData>();
    hub->localPlayer.playerName = "Ann";
    hub->localPlayer.tutorial_completed = true;
    hub->localPlayer.unlocked_decks = {"razorcorp"};
    hub->localPlayer.packages = 2;
    kyx::GameObject::DontDestroyOnLoad(&hub->gameObject());
    auto* texts = kyx::GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    kyx::GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(kyx::Languages::english);
    engine.RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
    auto* menu = engine.FindObjectOfType<kyx::UIManagerMainMenu>();
    for (kyx::GameObject* panel : menu->panels) panel->SetActive(true);
    menu->playPanel->SetActive(true);
    if (auto* opener = engine.FindObjectOfType<kyx::GenericWindow>()) opener->InstaOpen();
    engine.RunFrames(30);  // caches warm
    for (auto _ : state) engine.RunFrames(1);
    engine.RemoveSystem(&render);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);

}  // namespace
