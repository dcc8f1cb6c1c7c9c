#include "app/AccountScenes.h"

#include "app/AppOptions.h"
#include "app/DialogView.h"
#include "app/LoginScene.h"
#include "app/MainMenuScene.h"
#include "app/MatchScene.h"
#include "app/StartupScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/DataBaseManager.h"
#include "src/actions/MoveDispatcher.h"
#include "src/account/LevelingSystem.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/services/LocalizationManager.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/content/AssetBundleManager.h"

namespace kyx {

void CreateAppWideObjects(const AppOptions& options) {
    GameObject* hubObject = GameObject::Create("PlayerData");
    GameObject::DontDestroyOnLoad(hubObject);
    PlayerData* hub = hubObject->AddComponent<PlayerData>();
    hub->levelSystem = hubObject->AddComponent<LevelingSystem>();

    for (const char* name : {"LocalizationManager", "DialogView"})
        GameObject::DontDestroyOnLoad(GameObject::Create(name));
    GameObject::Find("DialogView")->AddComponent<DialogView>();
    GameObject::Find("LocalizationManager")->AddComponent<LocalizationManager>();
    CreateLoadingOverlays();
    GameObject* art = GameObject::Create("ArtLoaderManager");
    art->SetActive(false);
    auto* artLoader = art->AddComponent<ArtLoaderManager>();
    if (!options.platform.empty()) artLoader->platform = options.platform;
    art->SetActive(true);  // preloads on desktop platforms
    AssetBundleManager::SetContentBaseUrl(ContentBaseUrl(options));

    GameObject* linkObject = GameObject::Create("NetworkManager");
    auto* link = linkObject->AddComponent<NetworkManager>();
    if (!options.socketUrl.empty()) link->liveServerIP = link->testServerIP = options.socketUrl;
    if (!options.restUrl.empty()) link->databaseURL = options.restUrl;
    link->serverIP = link->liveServerIP;
    link->hooks.closeLoadingScreen = [] {
        if (DataBaseManager::instance) DataBaseManager::instance->CloseLoadingScreen();
    };
    Matchmaking::Install(*link);
    // Relayed moves reach the match through the dispatcher; the match context registers what it builds.
    link->hooks.actionHandler = [](const std::string& move) { MoveDispatcher::handleActions(move); };
}

void RegisterAccountScenes(Engine& engine) {
    engine.RegisterScene("AssetBundlesLoadScene", BuildAssetBundlesLoadScene);
    engine.RegisterScene("EmptyScene", [](Scene&) {});
    engine.RegisterScene("Login", BuildLoginScene);
    engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
    engine.RegisterScene("OnlineMatch", BuildMatchScene);
}

}  // namespace kyx
