/*
 * Builds what the main menu needs to run without a window: dummy SDL drivers, a renderer, the
 * player data and the English texts. The constructor stops at the first failure and leaves its
 * reason in failure_, so ok() has to be checked before hub() or Open is used. Open then builds the
 * scene around the prepared hub.
 */
#include "bench/support/HeadlessMainMenu.h"

#include <cstdlib>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/resources/Resources.h"
#include "src/account/PlayerData.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

HeadlessMainMenu::HeadlessMainMenu(RenderMode mode, const std::string& playerName) {
    // Set before the renderer opens, because SDL reads the driver names when it initialises; the 1
    // overrides a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    if (!render.Open({mode, 1280, 720})) {
        failure_ = "no renderer";
        return;
    }
    engine.AddSystem(&render);
    PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
    hub_ = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    // Without it the menu shows empty screens, and a figure for them says nothing.
    if (hub_->communityCards.empty()) {
        failure_ = "no game data in " + PlayerData::dataFolder;
        return;
    }
    hub_->localPlayer.playerName = playerName;
    hub_->localPlayer.tutorial_completed = true;
    // Open loads a scene, which would otherwise destroy the hub and the texts.
    GameObject::DontDestroyOnLoad(&hub_->gameObject());
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(Languages::english);
}

HeadlessMainMenu::~HeadlessMainMenu() {
    // The renderer is declared after the engine and so destroyed first; the engine must not keep a
    // pointer to it.
    engine.RemoveSystem(&render);
}

void HeadlessMainMenu::Open() {
    engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
}

}  // namespace kyx
