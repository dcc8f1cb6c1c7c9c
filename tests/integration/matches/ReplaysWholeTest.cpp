// Records and replays from end to end. José, named outside ASCII, hosts a whole casual match with
// faction cards against Bob through the stand-in server, both sides agreeing on the whole board
// before every move; his record is stored. Bob, a whole client of the program's own scenes in a
// forked process, finds it as the 25th record of his history by scrolling, replays it to its end
// panel (the replay's title, the recorded players' colours), continues to the menu with his own
// credits and level as the server holds them, stops a second replay from the settings panel and
// leaves a third through its end panel; then he logs out, José logs in on the same client and his
// replay leaves José as the local player.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "src/account/DataBaseManager.h"
#include "src/account/LevelingSystem.h"
#include "src/account/Matchmaking.h"
#include "src/account/SocialLink.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/MatchHistoryView.h"
#include "src/community/ProfileSection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/menus/mainmenu/MainMenuScene.h"
#include "src/presentation/endgame/EndGamePanel.h"
#include "src/presentation/match/MatchScene.h"
#include "src/presentation/match/ReplayControlsBar.h"
#include "src/recording/ReplayDriver.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/matches/ThroughServerHarness.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/PeerProcess.h"

namespace {

using kyx::GameObject;
using kyx::PeerProcess;

kyx::test::MatchConfig JoseAgainstBob() {
    kyx::test::MatchConfig config = kyx::test::FactionMatchConfig();
    config.localName = "José";
    config.opponentName = "Bob";
    return config;
}

class ReplaysWhole : public kyx::test::WholeMatchThroughServer {
  protected:
    // ---- Bob's client: the program's login screen, main menu and match scene on this process's
    // engine, with the record store and the settings panel as the program makes them.
    void BuildClient() {
        longestWait = kyx::kFrameWait;
        render.Open({kyx::RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
        kyx::PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("replays-whole");
        engine.RegisterScene("Login",
                             [this](kyx::Scene&) { screen = kyx::BuildTestLoginScreen(credentials); });
        engine.RegisterScene("MainMenuNew", kyx::BuildMainMenuScene);
        engine.RegisterScene("OnlineMatch", kyx::BuildMatchScene);
        engine.RegisterScene("EmptyScene", [](kyx::Scene&) {});
        auto* texts = GameObject::Create("LocalizationManager")->AddComponent<kyx::LocalizationManager>();
        GameObject::DontDestroyOnLoad(&texts->gameObject());
        texts->LoadLocalization(kyx::Languages::english);
        engine.LoadScene("Login");
        engine.store().SetString("Username", "");
        CreateHub();
        hub->levelSystem = hub->gameObject().AddComponent<kyx::LevelingSystem>();
        CreateLink();
        link->hooks.actionHandler = [](const std::string& move) { MoveDispatcher::handleActions(move); };
        kyx::Matchmaking::Install(*link);
        kyx::SocialLink::Install(*link);
        GameObject* records = GameObject::Create("MatchRecorder");
        GameObject::DontDestroyOnLoad(records);
        store = records->AddComponent<kyx::MatchRecorder>();
        store->persistentFolder = folder.string();
        link->hooks.recordSaved = [this] { return store->RecordSaved() || store->SaveSettled(); };
        link->hooks.checkRecordsToSave = [this] { store->CheckRecordsToSave(); };
        GameObject* settingsObject = GameObject::Create("Settings");
        GameObject::DontDestroyOnLoad(settingsObject);
        settings = settingsObject->AddComponent<kyx::SettingsManager>();
        kyx::SettingsPanel* panel = kyx::SettingsPanel::Create(*settings);
        panel->isReplaying = [] { return kyx::PlayerData::OnRecordMatch(); };
        panel->logOut = [this] { link->LogOut(); };
    }

    // "" when it went so, else what did not.
    using Step = std::string;
    Step LogIn(const std::string& name) {
        if (!Until([&] { return screen && engine.activeSceneName() == "Login"; })) return "no login screen";
        screen->SetInputFieldText("Username", name);
        screen->SetInputFieldText("Password", "pw1234");
        screen->Login();
        if (!Until([&] { return engine.activeSceneName() == "MainMenuNew" && hub->hasLoadedDecks; }))
            return name + " never reached the main menu";
        if (hub->localPlayer.playerName != name) return "the menu shows " + hub->localPlayer.playerName;
        // The match was played with the test catalogue: its record plays with it.
        const kyx::test::MatchConfig config = JoseAgainstBob();
        hub->communityCards = config.catalogue;
        hub->factions = {};
        for (const FactionCardData& card : config.factionCards) {
            auto& array = hub->factions[static_cast<size_t>(card.faction)];
            if (!array) array = std::make_shared<kyx::Faction>();
            array->cards.push_back(std::make_shared<FactionCardData>(card));
        }
        // The viewer's own deck is of another faction than the recorded players'.
        hub->selectedDeck.factions = Factions::dawnlight;
        return {};
    }

    // A press and release at the middle of a canvas object, as a player's mouse makes it, once
    // nothing covers it (a loading overlay of an answer on its way); else what covers it.
    Step Click(GameObject* object) {
        kyx::RectTransform* rect = kyx::RectTransform::Of(object);
        const kyx::Rect r = rect->CanvasRect();
        const kyx::Vector2 at = rect->canvas()->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
        GameObject* hit = nullptr;
        auto reachable = [&] {
            hit = events.RaycastTop(at);
            for (GameObject* under = hit; under; under = under->parent())
                if (under == object) return true;
            return false;
        };
        events.InjectPointerMove(at);
        engine.RunFrames(1);
        if (!Until(reachable))
            return object->name + " is covered by " + (hit ? hit->name : std::string("nothing"));
        events.InjectClick(at);
        engine.RunFrames(2);
        return {};
    }
    Step ClickNamed(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        if (!object || !object->activeInHierarchy()) return "no " + name + " to click";
        return Click(object);
    }
    // Frames without waiting for the network (a replay sends nothing), up to a bound.
    bool RunFramesUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) engine.RunFrames(1);
        return done();
    }

    // The history of the logged-in player from the profile area (pressed at once, before the
    // profile's answer), its first page listed.
    Step OpenHistory() {
        if (Step e = ClickNamed("ProfileButton"); !e.empty()) return e;
        if (Step e = ClickNamed("MatchHistoryButton"); !e.empty()) return e;
        if (!Until([] {
                return MatchHistoryView::instance && !MatchHistoryView::instance->section->entries.empty();
            }))
            return MatchHistoryView::instance ? "the history listed nothing" : "no history opened";
        engine.RunFrames(2);
        const std::string title =
            GameObject::Find("MatchHistory")->FindChild("Title")->GetComponent<kyx::Text>()->text;
        if (title.find(hub->localPlayer.playerName) == std::string::npos)
            return "the history is titled " + title;
        return {};
    }
    // The entry at index opened, its replay started and running in the match scene.
    Step WatchEntry(size_t index) {
        MatchHistoryView* view = MatchHistoryView::instance;
        const auto& entries = view->list->gameObject().children();
        if (index >= entries.size()) return "no entry " + std::to_string(index + 1);
        view->scroll->SetVerticalNormalizedPosition(index < 10 ? 1.f : 0.f);
        engine.RunFrames(2);
        if (Step e = Click(entries[index].get()); !e.empty()) return e;
        if (!Until([&] { return view->section->loadedRecord && view->overview->activeSelf(); }))
            return "the overview of entry " + std::to_string(index + 1) + " did not open";
        if (Step e = Click(&view->watchButton->gameObject()); !e.empty()) return e;
        if (!RunFramesUntil(
                [&] {
                    kyx::MatchRecorderManager* recorder = kyx::MatchRecorderManager::INS;
                    return engine.activeSceneName() == "OnlineMatch" && recorder && recorder->replay() &&
                           GameManager::instance && GameManager::instance->round >= 1;
                },
                5000))
            return "the replay did not start";
        return {};
    }
    // The end panel's continue, once it is offered: back at the main menu.
    Step Continue() {
        kyx::EndGamePanel* panel = kyx::EndGamePanel::instance;
        if (!RunFramesUntil([&] { return panel->btnContinue->gameObject().activeInHierarchy(); }, 3000))
            return "the end panel offers no continue";
        if (Step e = Click(&panel->btnContinue->gameObject()); !e.empty()) return e;
        if (!RunFramesUntil([&] { return engine.activeSceneName() == "MainMenuNew"; }, 3000))
            return "continue did not reach the main menu";
        return {};
    }
    // The local player is the account as the server holds it.
    Step TheAccountIsLocal(const std::string& name) {
        auto login = kyx::WebRequest::PostForm(link->databaseURL + "login",
                                               {{"username", name}, {"password", "pw1234"}});
        login->Send();
        if (!Until([&] { return login->isDone(); }) || !login->succeeded()) return "no account answer";
        auto account = nlohmann::json::parse(login->text(), nullptr, false);
        if (account.is_array() && !account.empty()) account = account[0];
        const kyx::KyxPlayer& local = hub->localPlayer;
        std::ostringstream out;
        if (local.playerName != name) out << "the local player is " << local.playerName << "; ";
        for (auto [field, value] : {std::pair{"common_currency", local.common_currency},
                                    {"level", local.level},
                                    {"mmr", local.mmr},
                                    {"experience", local.experience}})
            if (account.value(field, -1) != value)
                out << field << " " << value << " where the server holds " << account.value(field, -1)
                    << "; ";
        if (store->Replaying()) out << "the replay is still set aside; ";
        return out.str();
    }

    // Bob's whole part, from the parent's word: "" when it went as it should.
    Step ReplayAsBob(PeerProcess::Parent& parent) {
        if (!parent.AwaitWord()) return "no start";
        BuildClient();
        settings->recorderVelIndx = 3;  // the replays run at the top speed
        if (Step e = LogIn("Bob"); !e.empty()) return e;

        // The first page holds 20 records; scrolling past its middle brings the other five.
        if (Step e = OpenHistory(); !e.empty()) return e;
        MatchHistoryView* view = MatchHistoryView::instance;
        if (view->section->entries.size() != 20)
            return std::to_string(view->section->entries.size()) + " on the first page";
        const kyx::Rect list = kyx::RectTransform::Of(&view->scroll->gameObject())->CanvasRect();
        const kyx::Vector2 over = kyx::RectTransform::Of(&view->scroll->gameObject())
                                      ->canvas()
                                      ->CanvasToScreen({list.x + list.width / 2, list.y + list.height / 2});
        events.InjectPointerMove(over);
        // The wheel turned until the list is past its middle, which asks for the next page.
        for (int i = 0; i < 40 && view->scroll->verticalNormalizedPosition() > 0.5f; ++i) {
            events.InjectScroll(over, {0, -1});
            engine.RunFrames(1);
        }
        if (!Until([&] { return view->section->entries.size() == 25; }))
            return "scrolling reached " + std::to_string(view->section->entries.size());
        if (view->section->recordsToLoad.back() != 1) return "the 25th is not the oldest record";

        // The 25th, replayed to its end.
        if (Step e = WatchEntry(24); !e.empty()) return e;
        const kyx::RecordDataContainer record = *store->currentPlayingRecord;
        const kyx::Color own =
            hub->factionColors[static_cast<size_t>(record.LocalPlayerData->playerFactionName)];
        const kyx::Color opp =
            hub->factionColors[static_cast<size_t>(record.OpponentPlayerData->playerFactionName)];
        const kyx::Color viewers = hub->factionColors[static_cast<size_t>(Factions::dawnlight)];
        if (own == viewers) return "the recorded and the viewer's factions must differ for this test";
        auto bar = [](const char* side) {
            GameObject* deck = GameObject::Find(side);
            GameObject* bar = deck ? deck->FindChild("FactionBar") : nullptr;
            return bar ? bar->GetComponent<kyx::Image>()->color : kyx::Color{};
        };
        if (bar("FactionDeckOwn") != own || bar("FactionDeckOpp") != opp)
            return "the replay's sides are not in the recorded players' colours";
        if (!RunFramesUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 60000))
            return "the replay never reached its end panel (round " +
                   std::to_string(GameManager::instance->round) + ")";
        engine.RunFrames(2);
        const std::string winner = record.LocalPlayerData->winner ? "JOSÉ" : "BOB";
        std::string title = kyx::Localized("loc_txt_recordend_victory");
        if (record.endReason == GameResults::Draw) title = kyx::Localized("loc_txt_match_endgame_draw");
        if (const size_t star = title.find('*'); star != std::string::npos) title.replace(star, 1, winner);
        if (kyx::EndGamePanel::instance->lblEndReason->GetText()->text != title)
            return "the end panel reads " + kyx::EndGamePanel::instance->lblEndReason->GetText()->text;
        if (Step e = Continue(); !e.empty()) return e;
        if (Step e = TheAccountIsLocal("Bob"); !e.empty()) return "after the first replay: " + e;

        // The second, stopped from the settings panel.
        if (Step e = OpenHistory(); !e.empty()) return e;
        if (Step e = WatchEntry(0); !e.empty()) return e;
        if (Step e = ClickNamed("OptionsButton"); !e.empty()) return e;
        kyx::Button* stop = kyx::SettingsPanel::instance->controls.surrenderButton;
        if (stop->gameObject().GetComponentInChildren<kyx::Text>()->text !=
            kyx::Localized("loc_txt_settings_stoprecord"))
            return "the settings panel offers no stop";
        if (Step e = Click(&stop->gameObject()); !e.empty()) return e;
        if (!RunFramesUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 500))
            return "the stop did not end the replay";
        if (Step e = Continue(); !e.empty()) return e;
        if (Step e = TheAccountIsLocal("Bob"); !e.empty()) return "after the stopped replay: " + e;

        // The third, jumped to its last round and left through its end panel.
        if (Step e = OpenHistory(); !e.empty()) return e;
        if (Step e = WatchEntry(1); !e.empty()) return e;
        // The last round with a button (the game-end turn after round 8 has none).
        const int last =
            std::min(kyx::MatchRecorderManager::INS->replay()->maxRound(), ReplayControlsBar::kRounds);
        if (Step e = ClickNamed("ReplayRound" + std::to_string(last)); !e.empty()) return e;
        if (!RunFramesUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 20000))
            return "the third replay never reached its end panel";
        if (Step e = Continue(); !e.empty()) return e;
        if (Step e = TheAccountIsLocal("Bob"); !e.empty()) return "after the third replay: " + e;

        // Bob logs out; José logs in on this client and replays his match.
        if (Step e = ClickNamed("SettingsButton"); !e.empty()) return e;
        if (Step e = Click(&kyx::SettingsPanel::instance->controls.logOutButton->gameObject()); !e.empty())
            return e;
        if (Step e = LogIn("José"); !e.empty()) return e;
        if (Step e = OpenHistory(); !e.empty()) return e;
        if (MatchHistoryView::instance->section->entries.front().seen.first_player != "José")
            return "José's history shows another player's side";
        if (Step e = WatchEntry(0); !e.empty()) return e;
        if (Step e = ClickNamed("OptionsButton"); !e.empty()) return e;
        if (Step e = Click(&kyx::SettingsPanel::instance->controls.surrenderButton->gameObject()); !e.empty())
            return e;
        if (!RunFramesUntil([] { return kyx::EndGamePanel::instance != nullptr; }, 500))
            return "José's stop did not end it";
        if (Step e = Continue(); !e.empty()) return e;
        if (Step e = TheAccountIsLocal("José"); !e.empty()) return "after José's replay: " + e;
        parent.Tell("done");
        return {};
    }

    kyx::EventSystem events;
    kyx::RenderSystem render;
    kyx::DataBaseManager* screen = nullptr;
    kyx::MatchRecorder* store = nullptr;
    kyx::SettingsManager* settings = nullptr;
};

TEST_F(ReplaysWhole, JoseHostsBobReplaysTheTwentyFifthRecordAndEveryWayOutLeavesTheLoggedInAccount) {
    StartServer();
    if (HasFatalFailure()) return;
    // Bob's client is made before any network thread exists here; it starts at the word.
    PeerProcess bobsClient([this](PeerProcess::Parent& parent) { return ReplayAsBob(parent); });
    ASSERT_TRUE(bobsClient.started());

    hostName = "José";
    guestName = "Bob";
    MeetInARoom();
    if (HasFatalFailure()) return;
    kyx::MatchRecorder* store = RecordTheHostsMatch().store;
    ASSERT_TRUE(PlayWholeMatch(JoseAgainstBob()));
    ExpectTheSameMatchOnBothSides();
    EXPECT_GE(Delivered("InsertFactionCardAction"), 16) << "faction cards every turn";
    ASSERT_TRUE(Until([&] { return store->RecordSaved(); })) << "José's record was stored";

    // 24 newer copies: José's record is the 25th of Bob's history.
    auto copies = kyx::WebRequest::PostRaw(server->apiBase() + "test/seed/record-copies/1",
                                           R"({"count": 24})", "application/json");
    copies->Send();
    ASSERT_TRUE(Until([&] { return copies->isDone(); }));
    ASSERT_TRUE(copies->succeeded()) << copies->error();

    // Both accounts sign in again on Bob's client.
    bob->Close();
    link->manager->Close();
    ASSERT_TRUE(bobsClient.Say());
    std::string said, line;
    while (!(line = bobsClient.ReadLine()).empty()) said += line + "\n";
    EXPECT_TRUE(bobsClient.EndedWithoutError()) << said;
    EXPECT_NE(said.find("done"), std::string::npos) << said;
}

}  // namespace
