#pragma once
// A whole client whose main menu is the program's own (the test builds the menu's sources in).
#include <filesystem>
#include <string>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/resources/Resources.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/SocialClient.h"

namespace kyx::test {

struct MenuClient : Client {
    MenuClient(const DevServer& server, const std::filesystem::path& folder) : Client(server, folder) {
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(Languages::english);
    }
};

}  // namespace kyx::test
