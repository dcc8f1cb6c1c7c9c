// The client's "Login" and "MainMenuNew" scenes as a player meets them: the saved name in its
// field, Return to log in, every text on screen whatever the window's shape (the lesson map too).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "src/account/LoginScene.h"
#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/EventSystem.h"
#include "src/menus/UIManagerMainMenu.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "src/account/DataBaseManager.h"
#include "src/account/PlayerData.h"
#include "src/lessons/TutorialData.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"

namespace {

using kyx::GameObject;

// The longest name the stand-in server makes for a guest: "guest-", 20 characters, "-", 5 digits.
const std::string kLongGuestName = "guest-0123456789abcdef0123-98765";

kyx::InputField* Field(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<kyx::InputField>() : nullptr;
}

// A player who has finished the lessons and chosen a faction meets the main menu itself.
void PastTheLessons(kyx::PlayerData& hub) {
    hub.localPlayer.tutorial_completed = true;
    hub.localPlayer.next_tutorial = 5;
    hub.localPlayer.unlocked_decks = {"razorcorp"};
}

// The screen opened again without a start-up login, as after a lost connection or a log-out.
TEST(LoginScene, TheSavedNameStandsWholeInItsFieldAndReturnLogsIn) {
    ASSERT_EQ(static_cast<int>(kLongGuestName.size()), kyx::DataBaseManager::kLongestUserName);
    kyx::Engine engine;
    kyx::EventSystem events;
    engine.AddSystem(&events);
    engine.store().SetString("Username", kLongGuestName);
    engine.RegisterScene("Login", kyx::BuildLoginScene);
    engine.LoadScene("Login");
    engine.RunFrames(1);
    kyx::InputField* username = Field("Username");
    kyx::InputField* password = Field("Password");
    ASSERT_TRUE(username && password);
    EXPECT_EQ(username->text(), kLongGuestName) << "the whole saved name";
    // A name typed by hand is not cut either.
    username->SetText(kLongGuestName);
    EXPECT_EQ(username->text(), kLongGuestName);

    events.SetSelectedGameObject(&password->gameObject());
    events.InjectText("secret");
    events.InjectKeyDown(kyx::Keys::Return);
    events.InjectKeyUp(kyx::Keys::Return);
    engine.RunFrames(1);
    kyx::DataBaseManager* screen = kyx::DataBaseManager::instance;
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->canvasLogin->activeSelf()) << "Return sent the login";
    EXPECT_EQ(engine.store().GetString("Username"), kLongGuestName)
        << "the login went out with the whole name";
    engine.RemoveSystem(&events);
}

// Every shown text of the screens starts and ends inside 16:9, 16:10 and 4:3 windows.
TEST(MenuScreens, EveryTextStaysOnScreenAtEachWindowShape) {
    kyx::Engine engine;
    kyx::RenderSystem render;
    ASSERT_TRUE(render.Open({kyx::RenderMode::Null, 1280, 720}));
    engine.AddSystem(&render);
    GameObject* hubObject = GameObject::Create("PlayerData");
    GameObject::DontDestroyOnLoad(hubObject);
    auto* hub = hubObject->AddComponent<kyx::PlayerData>();
    hub->localPlayer.playerName = kLongGuestName;
    hub->guestAccount = true;
    PastTheLessons(*hub);
    // The lessons of the lesson map, read as the app reads them.
    GameObject* lessonsObject = GameObject::Create("TutorialData");
    GameObject::DontDestroyOnLoad(lessonsObject);
    ASSERT_TRUE(lessonsObject->AddComponent<kyx::TutorialData>()->LoadFromFile(
        std::string(KYX_SOURCE_DIR) + "/assets/data/lessons.json", hub->communityCards));
    // The screens' texts in English, the longest of them where they are shown.
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(kyx::Languages::english);
    engine.RegisterScene("Login", kyx::BuildLoginScene);
    engine.RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
    // The main menu of a player back from lesson 0: the lesson map over it.
    engine.RegisterScene("LessonMap", [hub](kyx::Scene& scene) {
        hub->localPlayer.tutorial_completed = false;
        hub->localPlayer.next_tutorial = 1;
        kyx::BuildMainMenuScene(scene);
    });
    for (const char* scene : {"Login", "MainMenuNew", "LessonMap"}) {
        engine.LoadScene(scene);
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{1280, 800}, std::pair{1024, 768}}) {
            render.SetResolution(w, h, false);
            engine.RunFrames(1);
            int checked = 0;
            std::function<void(GameObject&, const kyx::Canvas*)> visit = [&](GameObject& o,
                                                                             const kyx::Canvas* canvas) {
                if (!o.activeSelf()) return;
                if (auto* c = o.GetComponent<kyx::Canvas>()) canvas = c;
                auto* text = o.GetComponent<kyx::Text>();
                auto* rect = o.GetComponent<kyx::RectTransform>();
                if (canvas && text && rect && !text->text.empty()) {
                    kyx::Rect r = canvas->ToScreen(rect->CanvasRect());
                    EXPECT_GE(r.x, -0.5f) << scene << " " << w << "x" << h << ": " << o.name;
                    EXPECT_LE(r.x + r.width, w + 0.5f) << scene << " " << w << "x" << h << ": " << o.name;
                    ++checked;
                }
                for (auto& child : o.children()) visit(*child, canvas);
            };
            for (auto& root : engine.activeScene().roots()) visit(*root, nullptr);
            EXPECT_GT(checked, 3) << scene;
        }
    }
    engine.RemoveSystem(&render);
}

// Picking Spanish in the settings panel changes the main menu's texts at once, composed ones too,
// and the choice is kept.
TEST(MenuScreens, LocalisationSpanishFromThePanelChangesTheMainMenuAtOnce) {
    kyx::Engine engine;
    GameObject* hubObject = GameObject::Create("PlayerData");
    GameObject::DontDestroyOnLoad(hubObject);
    auto* hub = hubObject->AddComponent<kyx::PlayerData>();
    hub->localPlayer.playerName = "Ann";
    hub->localPlayer.level = 3;
    PastTheLessons(*hub);
    GameObject::DontDestroyOnLoad(GameObject::Create("LocalizationManager"));
    GameObject::Find("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    engine.store().SetInt("Language", 0);
    GameObject* settingsObject = GameObject::Create("Settings");
    auto* settings = settingsObject->AddComponent<kyx::SettingsManager>();
    kyx::SettingsPanel* panel = kyx::SettingsPanel::Create(*settings);
    engine.RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
    engine.LoadScene("MainMenuNew");
    engine.RunFrames(2);
    auto label = [](const char* object) {
        GameObject* o = GameObject::Find(object);
        return o ? o->GetComponentInChildren<kyx::Text>()->text : std::string("(none)");
    };
    EXPECT_EQ(label("PlayButton"), "Play");
    EXPECT_EQ(label("PlayerDetails").rfind("Level 3", 0), 0u) << label("PlayerDetails");
    engine.FindObjectOfType<kyx::UIManagerMainMenu>()->ChangeState(-1);  // the play section
    engine.RunFrames(2);
    EXPECT_EQ(label("CasualButton"), "Casual match");

    GameObject::Find("SettingsButton")->GetComponent<kyx::Button>()->Press();
    ASSERT_TRUE(panel->IsOpen());
    panel->controls.language->SetValue(1);
    EXPECT_EQ(label("CasualButton"), "Partida casual");
    EXPECT_EQ(label("Title"), "Jugar");
    EXPECT_EQ(label("PlayerDetails").rfind("Nivel 3", 0), 0u) << label("PlayerDetails");
    EXPECT_EQ(label("Tabloc_tit_settings_general"), "General");
    EXPECT_EQ(label("CloseButton"), "Cerrar");
    EXPECT_EQ(engine.store().GetInt("Language"), 1);
}

}  // namespace

namespace {

// The login screen names the version as the settings do, with the number the server link sends.
TEST(LoginScene, ItShowsTheVersionTheSettingsShow) {
    kyx::Engine engine;
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
    GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->LoadLocalization(kyx::Languages::english);
    engine.RegisterScene("Login", kyx::BuildLoginScene);
    engine.LoadScene("Login");
    engine.RunFrames(1);
    GameObject* version = GameObject::Find("Version");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->GetComponent<kyx::Text>()->text, "Version 60");
}

}  // namespace
