#include "src/menus/InfoWindows.h"
#include "app/AccountScenes.h"

#include "app/AppOptions.h"
#include "src/account/LoginScene.h"
#include "src/menus/mainmenu/MainMenuScene.h"
#include "src/presentation/match/MatchScene.h"
#include "app/StartupScene.h"
#include "src/matchcontext/testmode/TestModeSetup.h"
#include "src/recording/MatchRecorder.h"
#include "src/community/AchievementManager.h"
#include "src/community/MissionsManager.h"
#include "src/community/MissionsPanel.h"
#include "src/match/InGameEvents.h"
#include "src/community/NotificationManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/SocialToasts.h"
#include "src/menus/MenuDialogTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/account/CatalogueLoader.h"
#include "src/lessons/TutorialData.h"
#include "src/account/DataBaseManager.h"
#include "src/actions/MoveDispatcher.h"
#include "src/account/LevelingSystem.h"
#include "src/account/Matchmaking.h"
#include "src/account/ServerTimerEvents.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/ColorUtility.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/viewers/CardListPanel.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"

namespace kyx {

namespace {

// The card faces' sprites, drawn into the build tree by the art tool.
std::string CardFaceSpriteFolder() {
#if defined(KYX_CARD_FACES_DIR)
    return KYX_CARD_FACES_DIR;
#else
    return {};
#endif
}

// The settings with the panel, told about the platform, the screen and the account actions.
void CreateSettings(const AppOptions& options) {
    GameObject* buttons = GameObject::Create("ButtonsAudioSource");
    buttons->AddComponent<ButtonsAudioSource>();
    GameObject* object = GameObject::Create("Settings");
    GameObject::DontDestroyOnLoad(object);
    auto* settings = object->AddComponent<SettingsManager>();
    settings->mobile = PlayerData::Mobile();
    settings->platformName = PlayerData::Platform();
    settings->screenModes = [] {
        std::vector<ScreenMode> modes;
        if (RenderSystem* r = RenderSystem::Current())
            for (const Resolution& m : r->AvailableResolutions())
                modes.push_back({m.width, m.height, m.refreshRate});
        return modes;
    };
    settings->currentScreenMode = [] {
        RenderSystem* r = RenderSystem::Current();
        return r ? ScreenMode{r->width(), r->height(), 60} : ScreenMode{1280, 720, 60};
    };
    settings->setScreenMode = [windowGiven = options.windowSizeGiven](ScreenMode mode, bool fullscreen) {
        // Only a real window has a screen mode to change. A window size asked on the command line
        // holds for the run: only the player's own changes in the panel apply then.
        RenderSystem* r = RenderSystem::Current();
        if (!r || r->mode() != RenderMode::Window) return fullscreen;
        if (!windowGiven || (SettingsPanel::instance && SettingsPanel::instance->isOpen))
            r->SetResolution(mode.width, mode.height, fullscreen, mode.refreshRate);
        return r->fullScreen();
    };
    settings->palette = [](CommunitySettings choice) {
        CardDesignerManager* table = CardDesignerManager::Instance();
        return table ? table->PaletteFor(choice) : std::array<Color, 8>{};
    };
    settings->recolorCards = [] { CardDesignerManager::RecolorBoardFaces(); };
    SettingsPanel* panel = SettingsPanel::Create(*settings);
    panel->isReplaying = [] { return PlayerData::OnRecordMatch(); };
    panel->surrender = [] {
        if (NetworkManager::instance) NetworkManager::instance->Surrender();
    };
    panel->logOut = [] {
        if (NetworkManager::instance) NetworkManager::instance->LogOut();
    };
    panel->openGameRules = [] { OpenGameRulesWindow(); };
}

}  // namespace

void CreateAppWideObjects(const AppOptions& options) {
    GameObject* hubObject = GameObject::Create("PlayerData");
    GameObject::DontDestroyOnLoad(hubObject);
    PlayerData* hub = hubObject->AddComponent<PlayerData>();
    hub->levelSystem = hubObject->AddComponent<LevelingSystem>();
    auto* achievements = hubObject->AddComponent<AchievementManager>();
    hub->forcePlatform = options.platform;
    Matchmaking::fixedSeed = options.shuffleSeed;  // reproducible test runs
    // The lessons are read once, with the community catalogue the hub has just read.
    GameObject::Create("TutorialData")
        ->AddComponent<TutorialData>()
        ->LoadFromFile(PlayerData::dataFolder + "/" + CatalogueLoader::lessonsFile, hub->communityCards);

    GameObject* localization = GameObject::Create("LocalizationManager");
    GameObject::DontDestroyOnLoad(localization);
    localization->AddComponent<LocalizationManager>();
    RegisterMenuDialogTemplates();
    CardListPanel::RegisterTemplates();  // the card lists with their faces
    CreateLoadingOverlays();
    // The card faces' table, app-wide like the settings whose colours it follows.
    CardDesignerManager::spriteFolder = CardFaceSpriteFolder();
    CardDesignerManager::Ensure();
    GameObject* art = GameObject::Create("ArtLoaderManager");
    art->SetActive(false);
    auto* artLoader = art->AddComponent<ArtLoaderManager>();
    if (!options.platform.empty()) artLoader->platform = options.platform;
#if defined(KYX_VOICEOVER_DIR)
    artLoader->renderedVoiceover = KYX_VOICEOVER_DIR;
#endif
    art->SetActive(true);  // preloads on desktop platforms
    AssetBundleManager::SetContentBaseUrl(ContentBaseUrl(options));
    CreateSettings(options);

    GameObject* linkObject = GameObject::Create("NetworkManager");
    auto* link = linkObject->AddComponent<NetworkManager>();
    if (!options.socketUrl.empty()) link->liveServerIP = link->testServerIP = options.socketUrl;
    if (!options.restUrl.empty()) link->databaseURL = options.restUrl;
    link->serverIP = link->liveServerIP;
    link->hooks.loadAchievements = [achievements] { achievements->LoadAllAchievementsData(); };
    link->hooks.updateAchievement = [achievements](const std::string& trigger, int amount) {
        achievements->UpdateAchievement(trigger, amount);
    };
    link->hooks.clearAchievements = [achievements] { achievements->CleanAchievements(); };
    // The missions, app-wide; a match's event hub going away takes their handlers with it.
    GameObject* missionsObject = GameObject::Create("MissionsManager");
    BuildMissionsPanel(*missionsObject->AddComponent<MissionsManager>());
    link->hooks.loadMissions = [] {
        if (MissionsManager::instance) MissionsManager::instance->LoadMissions();
    };
    InGameEvents::onHubDestroyed = [] {
        if (MissionsManager::instance) MissionsManager::instance->UnsuscribeToEvent();
    };
    link->hooks.closeLoadingScreen = [] {
        if (DataBaseManager::instance) DataBaseManager::instance->CloseLoadingScreen();
    };
    // The record store outlives the match scenes whose records it saves.
    GameObject* records = GameObject::Create("MatchRecorder");
    GameObject::DontDestroyOnLoad(records);
    records->AddComponent<MatchRecorder>();
    link->hooks.recordSaved = [] {
        const MatchRecorder* store = MatchRecorder::INS();
        return !store || store->RecordSaved() || store->SaveSettled();
    };
    link->hooks.checkRecordsToSave = [] {
        if (MatchRecorder* store = MatchRecorder::INS()) store->CheckRecordsToSave();
    };
    Matchmaking::Install(*link);
    ServerTimerEvents::Install(*link);
    SocialLink::Install(*link);
    // The toasts, and the social events that make them.
    NotificationManager::Create()->gameObject().AddComponent<SocialToasts>();
    // The friends side panel and chat over every scene, and the friend challenge's panels.
    FriendPanelView::Create();
    // Relayed moves reach the match through the dispatcher; the match context registers what it builds.
    link->hooks.actionHandler = [](const std::string& move) { MoveDispatcher::handleActions(move); };
    CreateTestMode({options.testMode, options.loop, options.camerasOff});
}

void RegisterAccountScenes(Engine& engine) {
    engine.RegisterScene("AssetBundlesLoadScene", BuildAssetBundlesLoadScene);
    engine.RegisterScene("EmptyScene", [](Scene&) {});
    engine.RegisterScene("Login", BuildLoginScene);
    engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
    // The automated test loop comes back here between its matches.
    engine.RegisterScene("MainMenu", BuildMainMenuScene);
    engine.RegisterScene("OnlineMatch", BuildMatchScene);
}

}  // namespace kyx
