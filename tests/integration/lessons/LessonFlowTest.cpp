// The lessons through the real stand-in server, from a new guest's first start: lesson 0 at once,
// the lesson map at the next start, skipping, the first faction choice with its unlock and the
// main menu with that faction's deck.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/MainMenuScene.h"
#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/resources/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/account/CatalogueLoader.h"
#include "src/account/DataBaseManager.h"
#include "src/account/LessonProgress.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/TutorialMenuScreen.h"
#include "src/account/TutorialWindow.h"
#include "src/opponent/LessonMap.h"
#include "src/opponent/TutorialData.h"
#include "src/opponent/TutorialManagerNew.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::testing {
namespace {

using Json = nlohmann::ordered_json;
using kyx::test::RecordingSocket;

class LessonFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.AddSystem(&net);
        DevServerOptions options;
        options.pastLessons = false;
        server = std::make_unique<DevServer>(options);
        ASSERT_TRUE(server->Start()) << server->error();
        engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        engine.RegisterScene("EmptyScene", [](Scene&) {});
        engine.RegisterScene("OnlineMatch", [this](Scene&) { ++matchScenes; });
        engine.RegisterScene("Login", [this](Scene&) { screen = BuildTestLoginScreen(credentials); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        folder = std::filesystem::temp_directory_path() /
                 ("lesson-flow-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        credentials = std::make_shared<CredentialStore>(folder.string(), false);
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(Languages::english);
        engine.LoadScene("Login");
        StartClient();
    }

    void TearDown() override {
        if (NetworkManager::instance && NetworkManager::instance->manager)
            NetworkManager::instance->manager->Close();
        engine.RemoveSystem(&net);
        std::filesystem::remove_all(folder);
    }

    // The app-wide objects, as at the start of a run; nothing saved, so the start logs in as a guest.
    void StartClient() {
        GameObject* hubObject = GameObject::Create("PlayerData");
        GameObject::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<PlayerData>();
        hub->SetCredentialStore(credentials);
        GameObject* lessonsObject = GameObject::Create("TutorialData");
        GameObject::DontDestroyOnLoad(lessonsObject);
        lessons = lessonsObject->AddComponent<TutorialData>();
        ASSERT_TRUE(lessons->LoadFromFile(PlayerData::dataFolder + "/" + CatalogueLoader::lessonsFile,
                                          hub->communityCards));
        link = StartTestLink(*server, credentials, &emitted);
        GameObject::DontDestroyOnLoad(&link->gameObject());
    }

    // As if the app ended and started again with the same settings and credentials.
    void RestartClient() {
        if (link->manager) link->manager->Close();
        for (GameObject* o : {&hub->gameObject(), &link->gameObject(), &lessons->gameObject()})
            GameObject::Destroy(o);
        engine.RunFrames(1);
        net.SetSessionToken("");
        engine.LoadScene("Login");
        engine.RunFrames(1);
        emitted.clear();
        StartClient();
    }

    // A new guest's first start: the guest login, then the name it chooses.
    void ChooseGuestName() {
        ASSERT_TRUE(Until([&] { return screen && screen->canvasUsername->activeSelf(); }));
        screen->SetInputFieldText("Username", "Gus");
        screen->AcceptUsername();
    }

    bool Until(const std::function<bool()>& done, double wallSeconds = 15) {
        return PumpUntil(engine, net, done, wallSeconds, 0.002);
    }
    TutorialMenuScreen* LessonScreen() { return engine.FindObjectOfType<TutorialMenuScreen>(); }
    bool InMenu() { return engine.activeSceneName() == "MainMenuNew"; }

    // The room requests sent, each as its "cards" and "roomType".
    std::vector<std::pair<std::string, std::string>> RoomRequests() {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& e : emitted)
            if (e.event == "player requestRoom")
                out.emplace_back(e.args[0].value("cards", ""), e.args[0].value("roomType", ""));
        return out;
    }

    KyxAlert* Dialog(const std::string& title) {
        for (KyxAlert* a : KyxAlertManager::Shown())
            if (a->title == title) return a;
        return nullptr;
    }
    // Confirms the dialog of that title once it is there.
    bool Confirm(const std::string& title) {
        if (!Until([&] { return Dialog(title) != nullptr; }, 5)) return false;
        Dialog(title)->Confirm();
        engine.RunFrames(1);
        return true;
    }

    // The account's record as the server answers a login now.
    Json ServerRecord() {
        auto r = WebRequest::PostForm(server->apiBase() + "login_guest",
                                      {{"id_guest", credentials->Load("Guest_ID").value_or("")}});
        r->Send();
        if (!Until([&] { return r->isDone(); }) || !r->succeeded()) return Json();
        Json j = Json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : Json();
    }

    NetSystem net;
    Engine engine;
    std::unique_ptr<DevServer> server;
    std::filesystem::path folder;
    std::shared_ptr<CredentialStore> credentials;
    DataBaseManager* screen = nullptr;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    TutorialData* lessons = nullptr;
    std::vector<RecordingSocket::Emitted> emitted;
    int matchScenes = 0;
};

// The ids as a room request carries them (empty deck slots left out).
std::string Joined(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids)
        if (!id.empty()) out += (out.empty() ? "" : "/") + id;
    return out;
}

TEST_F(LessonFlow, LessonScreensSkippingLeadsThroughTheFactionChoiceToTheMainMenuWithThatDeck) {
    ChooseGuestName();
    // A new guest never sees the map first: lesson 0 starts as the menu opens.
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); })) << engine.activeSceneName();
    ASSERT_TRUE(lessons->Level(0));
    // Kept: the lesson data goes with each run of the client.
    const std::vector<std::string> lessonDeck = LessonMap::LessonDeck(lessons->Level(0));
    EXPECT_EQ(RoomRequests().front(), std::make_pair(Joined(lessonDeck), std::string("ai")));
    EXPECT_EQ(hub->tutorialNumber, 0);
    EXPECT_EQ(hub->CurrentMatchType(), TypeOfMatch::AI);

    // Lesson 0 won or lost, as the end of its match records it; the next start shows the map.
    LessonProgress::Save(0, false);
    ASSERT_TRUE(Until([&] { return hub->localPlayer.next_tutorial == 1; }));
    EXPECT_EQ(ServerRecord().value("next_tutorial", -1), 1);
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu() && LessonScreen(); }));
    engine.RunFrames(3);
    TutorialMenuScreen* map = LessonScreen();
    EXPECT_TRUE(RoomRequests().empty()) << "the map waits for the player";
    EXPECT_TRUE(map->screen.introShown && map->screen.skipShown);
    EXPECT_TRUE(GameObject::Find("Lesson1") && GameObject::Find("Lesson1")->activeInHierarchy());

    // A locked lesson is refused with a dialog; the next one can be skipped.
    map->SetUpTrainingWindow(2);
    EXPECT_FALSE(map->window.startShown);
    map->PressedStartTraining();
    EXPECT_TRUE(Dialog(Localized("loc_tit_tutorial_unavailable")));
    Dialog(Localized("loc_tit_tutorial_unavailable"))->Confirm();
    map->SetUpTrainingWindow(1);
    ASSERT_TRUE(map->window.skipLessonShown);
    map->PressedSkipLesson();
    ASSERT_TRUE(Confirm(Localized("loc_tit_tutorial_skiplesson")));
    ASSERT_TRUE(Until([&] { return hub->localPlayer.next_tutorial == 2 && !map->loading; }));
    EXPECT_EQ(ServerRecord().value("next_tutorial", -1), 2);

    // Skipping the rest completes the tutorial; without a deck the faction choice opens.
    map->PressedSkip();
    ASSERT_TRUE(Confirm(Localized("loc_tlt_tutorial_skip")));
    ASSERT_TRUE(Until([&] { return hub->localPlayer.tutorial_completed && !map->loading; }));
    EXPECT_EQ(ServerRecord().value("tutorial_completed", 0), 1);
    TutorialWindow* choice = map->selectFactionWindow;
    ASSERT_TRUE(choice->shown);
    ASSERT_TRUE(Until([&] {
        return choice->starterDeckAnswered == std::array<bool, 4>{true, true, true, true};
    }));
    for (auto& deck : choice->starterDecks) EXPECT_EQ(deck.size(), 20u);

    choice->OpenFactionSelect();
    ASSERT_TRUE(Confirm("CONFIRMATION")) << "the advanced lessons were not played: asked first";
    ASSERT_TRUE(choice->screenFactionSelect);
    choice->OpenFactionIntroduction(3);
    ASSERT_TRUE(Confirm("DAWNLIGHT FACTION"));
    const std::string deckTitle = "DAWNLIGHT STARTER DECK";
    ASSERT_TRUE(Dialog(deckTitle));
    EXPECT_NE(Dialog(deckTitle)->description.find(hub->GetFactionCardFromID("04-3-001")->cardName),
              std::string::npos);
    EXPECT_EQ(hub->localPlayer.first_deck, choice->starterDecks[3]);
    ASSERT_TRUE(Confirm(deckTitle));

    // The unlock: the reward, the lesson screen gone, the main menu with the faction's deck.
    ASSERT_TRUE(Until([&] { return Dialog(Localized("loc_tit_tutorial_reward")) != nullptr; }));
    ASSERT_TRUE(Until([&] { return !LessonScreen() && !hub->selectedDeck.factionCardsID.empty(); }));
    EXPECT_EQ(hub->selectedDeck.factions, Factions::dawnlight);
    EXPECT_EQ(hub->localPlayer.unlocked_decks, std::vector<std::string>{"dawnlight"});
    EXPECT_EQ(ServerRecord().value("unlocked_decks", ""), "dawnlight");
    engine.RunFrames(2);
    EXPECT_NE(GameObject::Find("Deck")->GetComponent<Text>()->text.find("(20 "), std::string::npos)
        << GameObject::Find("Deck")->GetComponent<Text>()->text;

    // "Against the computer" is an ordinary computer match with that deck, whatever lesson came last.
    hub->tutorialNumber = 0;
    hub->localPlayer.cards = lessonDeck;
    emitted.clear();
    GameObject::Find("AIButton")->GetComponent<Button>()->Press();
    ASSERT_EQ(RoomRequests().size(), 1u);
    EXPECT_EQ(RoomRequests().front(),
              std::make_pair(Joined(hub->selectedDeck.factionCardsID), std::string("ai")));
    EXPECT_EQ(hub->tutorialNumber, -1);
    EXPECT_FALSE(TutorialManagerNew::PlayingTutorial(hub->CurrentMatchType(), hub->tutorialNumber));

    // And the next start goes to the main menu without the lessons.
    RestartClient();
    ASSERT_TRUE(Until([&] { return InMenu(); }));
    engine.RunFrames(3);
    EXPECT_EQ(LessonScreen(), nullptr);
    EXPECT_TRUE(RoomRequests().empty());
}

}  // namespace
}  // namespace kyx::testing
