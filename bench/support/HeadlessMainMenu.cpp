#include "bench/support/HeadlessMainMenu.h"

#include <cstdlib>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/resources/Resources.h"
#include "src/account/PlayerData.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

HeadlessMainMenu::HeadlessMainMenu(RenderMode mode, const std::string& playerName) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    if (!render.Open({mode, 1280, 720})) return;
    engine.AddSystem(&render);
    hub_ = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
    hub_->localPlayer.playerName = playerName;
    hub_->localPlayer.tutorial_completed = true;
    GameObject::DontDestroyOnLoad(&hub_->gameObject());
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(Languages::english);
    ok_ = true;
}

HeadlessMainMenu::~HeadlessMainMenu() {
    if (ok_) engine.RemoveSystem(&render);
}

void HeadlessMainMenu::Open() {
    engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
}

}  // namespace kyx
