// The server link's handlers and emits, against a scripted socket on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchSteps.h"
#include "src/matchcontext/MatchContext.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

// Stands in for the match's recorder and reports that recording is on. StartMatchScene passes its
// address to MatchContext::Create, so the match objects can call it as long as the engine lives.
class Recorder : public MatchHooks {
  public:
    bool RecorderIsRecording() const override { return recording; }
    bool recording = true;
};

// Wires one hub and one link to a scripted socket on a fresh engine for each test. A test usually
// calls Connect, moves to a scene with GoTo, raises server events with socket->Fire, then checks
// hub fields, emitted events and Dialogs. Time passes only through RunFrames and RunFor, so waits
// of many seconds cost no real time.
class LinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        // The process id in the folder name keeps test processes that run side by side from
        // sharing, or deleting, each other's credential files.
        folder = std::filesystem::temp_directory_path() / ("link-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        credentials = std::make_shared<CredentialStore>(folder.string(), false);
        // The scenes are registered with empty builders, so a loaded scene holds only what the
        // test itself creates. Names must be registered here before a test can pass them to GoTo.
        for (const char* scene : {"Login", "MainMenu", "MainMenuNew", "OnlineMatch"})
            engine.RegisterScene(scene, [](Scene&) {});
        engine.LoadScene("Login");

        GameObject* hubObject = GameObject::Create("PlayerData");
        // The hub has to outlive scene changes, because tests set its fields, call GoTo and then
        // read them back through the same raw pointer.
        GameObject::DontDestroyOnLoad(hubObject);
        hub = hubObject->AddComponent<PlayerData>();
        hub->SetCredentialStore(credentials);
        hub->localPlayer.playerName = "Ann";
        hub->localPlayer.playerAvatar = 7;
        hub->localPlayer.mmr = 1200;
        hub->localPlayer.level = 3;
        hub->localPlayer.experience = 450;
        hub->oponentPlayer.playerName = "Bob";

        GameObject* linkObject = GameObject::Create("NetworkManager");
        link = linkObject->AddComponent<NetworkManager>();
        link->credentials = credentials;
        // The link receives ownership of the socket, and the fixture keeps only a raw pointer for
        // raising events. The factory must be set before BuildConnection, and each call to it
        // points socket at the newest instance.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<RecordingSocket>();
            socket = s.get();
            return s;
        };
        // The factory above ignores the address it is given, so this value leads to no network
        // traffic.
        link->serverIP = "http://127.0.0.1:1/socket.io/";
        link->BuildConnection();
        // Moves end here instead of in a running match. Tests can read their text from dispatched,
        // and a test that needs another view of them replaces this handler.
        link->hooks.actionHandler = [this](const std::string& s) {
            dispatched.push_back(s);
            order.push_back("dispatch");
        };
        // Counts the request instead of loading the menu, so after an accepted version check the
        // active scene is still Login.
        link->hooks.loadMainMenu = [this] { ++mainMenuLoads; };
    }
    // TearDown runs before the fixture's members are destroyed, so the engine and credential store
    // still exist while their folder is removed.
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Brings the link to the connected state and then drops what connecting emitted, such as the
    // "play" announcement. Tests that count emitted events therefore see only those they caused
    // themselves. The active scene does not change.
    void Connect() {
        link->ConnectToServer();
        socket->Fire("connect");
        socket->emitted.clear();
    }
    // Runs one frame after the load so that the next step of the test starts in the new scene.
    // Match objects and panels have to be created after this call, not before it.
    void GoTo(const char* scene) {
        engine.LoadScene(scene);
        engine.RunFrames(1);
    }
    // The dialogs shown, as "title|text".
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> out;
        // The result is grouped by object name, with "Alert" dialogs ahead of "AlertError" ones,
        // and follows root order inside each group. Expected lists must use that order, which need
        // not be the order of appearance. Destroyed and closing dialogs are left out, so a
        // confirmed one no longer counts.
        for (const char* name : {"Alert", "AlertError"}) {
            for (auto& root : Engine::Current()->activeScene().roots())
                if (root->name == name && !root->destroyed())
                    if (auto* a = root->GetComponent<KyxAlert>(); a && !a->closing())
                        out.push_back(a->TitleShown() + "|" + a->DescriptionShown());
        }
        return out;
    }
    // Looks only at objects named "Alert" and returns null when none is open. The tests call
    // Confirm on the result without checking it, so they first compare Dialogs with the expected
    // list.
    KyxAlert* FirstDialog() const {
        for (auto& root : Engine::Current()->activeScene().roots())
            if (auto* a = root->GetComponent<KyxAlert>();
                a && root->name == "Alert" && !root->destroyed() && !a->closing())
                return a;
        return nullptr;
    }
    // A match scene's objects, held still: the tests drive the link, not the match.
    GameManager* StartMatchScene() {
        MatchContextSettings settings;
        settings.steps = std::make_unique<MatchSteps>();
        // Both pointers are borrowed: the hub belongs to the engine and the recorder to the
        // fixture. The returned manager is where the tests read gameResult.
        GameManager* gm = MatchContext::Create({hub, &recorder}, std::move(settings))->game;
        gm->active = false;
        return gm;
    }

    std::filesystem::path folder;
    std::shared_ptr<CredentialStore> credentials;
    Recorder recorder;  // outlives the engine, whose match objects may still ask it
    Engine engine;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    // Not owned; set by the socket factory when the link builds its connection.
    RecordingSocket* socket = nullptr;
    std::vector<std::string> dispatched;
    std::vector<std::string> order;
    int mainMenuLoads = 0;
};

// Registration belongs to the manager and the announcement to each connection, so two
// ConnectToServer calls give one set of handlers but two "play" events.
TEST_F(LinkTest, ConnectingRegistersEveryHandlerOnceInTableOrderAndAnnouncesThePlayer) {
    link->ConnectToServer();
    link->ConnectToServer();  // a second connection on the same manager adds no second copy
    const auto& regs = socket->registrations;
    // The additional entry is the error handler, which is registered through its own call and
    // shows up as "<error>" in fourth place.
    ASSERT_EQ(regs.size(), NetworkManager::IncomingEvents().size() + 1);
    EXPECT_EQ(regs[0], "play");
    EXPECT_EQ(regs[3], "<error>");
    EXPECT_EQ(regs[4], "reconnect");
    EXPECT_EQ(regs[46], "random board generated");  // the 47th of the table
    EXPECT_EQ(regs.back(), "reconnect_failed");
    // The map holds one entry per event name while the list grows with each registration. Equal
    // counts, after taking off the error handler, show that no event was registered twice.
    EXPECT_EQ(socket->handlers.size(), regs.size() - 1);

    auto plays = socket->EmittedAs("play");
    ASSERT_EQ(plays.size(), 2u);
    // The avatar travels as text, so the stored 7 becomes "7", while mmr, level and experience
    // stay numbers.
    EXPECT_EQ(plays[0].args.dump(), R"([{"name":"Ann","avatar":"7","mmr":1200,"level":3,"experience":450}])");
    EXPECT_EQ(hub->roundSelected, 8);
}

// A version of "60" is accepted and "61" is refused. An answer without a version is accepted too,
// while one whose version cannot be read as text is dropped with no visible effect.
TEST_F(LinkTest, VersionCheckOfThePlayAnswer) {
    struct Case {
        Json args;
        bool menu;
    } cases[] = {
        {Json::array({"Ann", "60"}), true},
        {Json::array({"Ann", "61"}), false},
        {Json::array({"Ann"}), true},
        {Json::array({"Ann", Json::object()}), false},  // unreadable: neither menu nor update dialog
    };
    Connect();
    for (const auto& c : cases) {
        // The counter starts again for each case, since the four answers share one connection.
        mainMenuLoads = 0;
        socket->Fire("play", c.args);
        engine.RunFrames(1);
        EXPECT_EQ(mainMenuLoads, c.menu ? 1 : 0) << c.args.dump();
    }
    // No dialog is confirmed between the cases, so this list covers the whole loop. Its single
    // entry comes from "61"; the unreadable version added none.
    EXPECT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_serverconnection_update"));
}

TEST_F(LinkTest, WatchdogAfterAVersionMismatchTimesOutOnTheLoginSceneAndLogsOut) {
    credentials->Store("Password", "secret");
    engine.store().SetString("Username", "Ann");
    Connect();
    socket->Fire("play", Json::array({"Ann", "61"}));
    // The two waits bracket the time limit: 29 seconds after connecting only the version dialog is
    // open, and at 31 seconds the timeout has fired.
    engine.RunFor(29);
    EXPECT_EQ(Dialogs().size(), 1u);
    engine.RunFor(2);
    EXPECT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_serverconnection_update",
                                       "loc_tit_store_error|loc_txt_serverconnection_timeout"));
    // The timeout logs the player out: the stored password goes, the user name stays, the socket
    // is closed and the hub's player is emptied.
    EXPECT_FALSE(credentials->Load("Password"));
    EXPECT_EQ(engine.store().GetString("Username"), "Ann");
    EXPECT_GT(socket->closes, 0);
    EXPECT_TRUE(hub->localPlayer.playerName.empty());
}

// The same 31 seconds as in the timeout test pass here, but with the four loaded flags set no
// dialog opens and the player stays logged in.
TEST_F(LinkTest, WatchdogDoesNothingOnceTheMenuDataHasArrived) {
    Connect();
    hub->hasLoadedFriendList = hub->hasLoadedFriendRequests = hub->hasLoadedStats = hub->hasLoadedDecks =
        true;
    engine.RunFor(31);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
}

TEST_F(LinkTest, FifthReconnectionAttemptSinceTheLastConnectionGivesUp) {
    Connect();
    GoTo("OnlineMatch");
    // Four attempts, a successful connection and four more make eight in total without a dialog,
    // because "connect" sets the count back to 0. The ninth is the fifth since then and gives up.
    // The later attempts carry no arguments, so the count is the link's own and not the number
    // sent with the event.
    for (int i = 0; i < 4; ++i) socket->Fire("reconnect_attempt", Json::array({i + 1}));
    socket->Fire("connect");
    EXPECT_EQ(link->reconnect_attempt, 0);
    for (int i = 0; i < 4; ++i) socket->Fire("reconnect_attempt");
    EXPECT_TRUE(Dialogs().empty());
    socket->Fire("reconnect_attempt");
    EXPECT_FALSE(link->isConnected);
    ASSERT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_serverconnection_reconnect"));
    FirstDialog()->Confirm();
    engine.RunFrames(1);
    EXPECT_EQ(engine.activeSceneName(), "Login");
    EXPECT_EQ(link->reconnect_attempt, 0);
}

// Connect leaves the active scene at Login. Giving up still marks the link as disconnected there,
// but there is no other scene to return from and no dialog is shown.
TEST_F(LinkTest, FifthAttemptOnTheLoginSceneShowsNoDialog) {
    Connect();
    for (int i = 0; i < 5; ++i) socket->Fire("reconnect_attempt");
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_FALSE(link->isConnected);
}

TEST_F(LinkTest, LibraryGivingUpActsAsARealDisconnect) {
    for (const char* event : {"real disconnect", "reconnect_failed"}) {
        SCOPED_TRACE(event);
        Connect();
        GoTo("MainMenuNew");
        hub->isHost = true;
        hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 4, .syn_name = "Syn", .syn_tag = "SY"};
        socket->Fire(event);
        EXPECT_FALSE(link->isConnected);
        ASSERT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_serverconnection_lost"));
        FirstDialog()->Confirm();
        engine.RunFrames(1);
        EXPECT_EQ(engine.activeSceneName(), "Login");
        EXPECT_FALSE(hub->isHost);
        // The syndicate is replaced by a blank value and not removed, so the optional still holds
        // something after the return to Login. Code that reads its fields without checking depends
        // on this.
        ASSERT_TRUE(hub->localPlayer.currentSyndicate);
        EXPECT_EQ(hub->localPlayer.currentSyndicate->syn_name, "");
    }
}

// With automatedTestMode set, the return to Login does not wait for someone to confirm a dialog;
// one frame is enough.
TEST_F(LinkTest, RealDisconnectInTheAutomatedTestModeGoesBackAtOnce) {
    hub->automatedTestMode = true;
    Connect();
    GoTo("MainMenuNew");
    socket->Fire("real disconnect");
    engine.RunFrames(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(engine.activeSceneName(), "Login");
}

TEST_F(LinkTest, LostConnectionDuringAMatchSavesItAsASurrenderDefeat) {
    int saves = 0;
    link->hooks.saveRecord = [&] { ++saves; };
    Connect();
    GoTo("OnlineMatch");
    // Only a host reports the result to the server, so without this flag there would be no "end
    // game" event to check.
    hub->isHost = true;
    GameManager* gm = StartMatchScene();
    socket->Fire("real disconnect");
    // The side that loses its own connection takes the defeat. When the opponent drops instead,
    // the same ending gives SurrenderVictory.
    EXPECT_EQ(gm->gameResult, GameResults::SurrenderDefeat);
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(socket->EmittedAs("end game").size(), 1u);
    EXPECT_EQ(socket->EmittedAs("end game")[0].args.dump(), R"(["surrenderDefeat"])");
}

TEST_F(LinkTest, DisconnectResetsTheMatchmakingDisplayOnlyInTheSceneNamedMainMenu) {
    Connect();
    // The scene name is compared in full, so "MainMenuNew" does not count as "MainMenu". The link
    // is marked as disconnected in both scenes, but the queue state and the panel change only in
    // the second.
    for (const char* scene : {"MainMenuNew", "MainMenu"}) {
        SCOPED_TRACE(scene);
        GoTo(scene);
        GameObject* ui = GameObject::Create("Matchmaking UI");
        auto* panel = ui->AddComponent<MatchmakingUI>();
        // The start values are the opposite of the reset ones, 120 ticks against 0 and false
        // against true, so an untouched panel cannot pass for a reset one.
        panel->timerTicks = 120;
        panel->lookingForRoom = false;
        GameObject* waiting = GameObject::Create("Waiting", ui);
        link->isInMatchmaking = link->isConnected = true;
        socket->Fire("disconnect", Json::array({"transport close"}));
        EXPECT_FALSE(link->isConnected);
        bool reset = std::string(scene) == "MainMenu";
        EXPECT_EQ(!link->isInMatchmaking, reset);
        EXPECT_EQ(!waiting->activeSelf(), reset);
        EXPECT_EQ(panel->timerTicks == 0 && panel->lookingForRoom, reset);
    }
}

TEST_F(LinkTest, SocketErrors) {
    Connect();
    socket->FireError(SocketIOErrorKind::Internal, "x");
    // The repeated error adds no second dialog: the list below still has one entry.
    socket->FireError(SocketIOErrorKind::Internal, "x");
    EXPECT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_serverconnection_error"));
    EXPECT_TRUE(link->errorLoading);

    // The scene change takes the first dialog with it, so the next list holds only what the User
    // error opens.
    GoTo("MainMenuNew");
    link->isConnected = true;
    // A User error opens two dialogs: one names the error kind, the other shows the message after
    // CleanErrorString has taken out the SocketIO line.
    socket->FireError(SocketIOErrorKind::User, "handler threw\nat SocketIO::Deliver\nin the menu");
    EXPECT_FALSE(link->isConnected);
    EXPECT_THAT(
        Dialogs(),
        ElementsAre(
            "loc_tit_store_error|loc_txt_serverconnection_lost loc_txt_serverconnection_errorcode: User",
            "loc_tlt_generalerror_discord|handler threw\nin the menu\n"));
}

TEST_F(LinkTest, CleanErrorStringDropsLibraryLinesAndEndsEveryLine) {
    EXPECT_EQ(NetworkManager::CleanErrorString("a\nSocket.IO frame\nb"), "a\nb\n");
    EXPECT_EQ(NetworkManager::CleanErrorString("only"), "only\n");
    // Both spellings, with and without the dot, mark a line for removal. When no line survives,
    // the result is empty and not a lone line break.
    EXPECT_EQ(NetworkManager::CleanErrorString("kyx::SocketIO::Deliver"), "");
}

// Lists are flattened for the server: card ids are joined with "/", and friends are reduced to
// their names. The syndicate's name goes out as syndicateChat.
TEST_F(LinkTest, ResyncAfterReconnectionCarriesThePlayerAndTheQueueState) {
    Connect();
    hub->localPlayer.room = "room-3";
    hub->selectedDeck.factionCardsID = {"01-1-001", "01-2-002"};
    hub->friendList = {{"Cleo", "1"}, {"Dan", "2"}};
    hub->currentMatch.type = TypeOfMatch::ranked;
    hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 4, .syn_name = "Syn", .syn_tag = "SY"};
    link->isInMatchmaking = true;
    socket->Fire("reconnect");
    auto resync = socket->EmittedAs("resync");
    ASSERT_EQ(resync.size(), 1u);
    EXPECT_EQ(
        resync[0].args.dump(),
        R"([{"name":"Ann","avatar":"7","mmr":1200,"room":"room-3","cards":"01-1-001/01-2-002","level":3,)"
        R"("experience":450,"friends":["Cleo","Dan"],"inMatchMaking":true,"matchType":"ranked",)"
        R"("syndicateChat":"Syn","syndicateID":4}])");
    EXPECT_TRUE(link->isConnected);

    // A replay has no server-side match to catch up with, so the second "reconnect" sends nothing
    // and the count stays at 1.
    hub->currentMatch.type = TypeOfMatch::record;
    socket->Fire("reconnect");
    EXPECT_EQ(socket->EmittedAs("resync").size(), 1u);
}

TEST_F(LinkTest, RelayedMovesAreAcknowledgedBeforeTheDispatcherAndBadOnesDropped) {
    Connect();
    link->hooks.actionHandler = [this](const std::string& s) {
        // Stores the latest emitted event next to the move. Had the dispatcher run before the
        // acknowledgement, "received action" would not stand in front of the first move.
        order.push_back(socket->emitted.back().event + "|" + s);
    };
    socket->Fire("Opponent sent action", Json::array({"Ann/CommDrag/5/2"}));
    socket->Fire("Opponent sent action", Json::array({"Bob/CommDrag/3/4"}));
    socket->Fire("Opponent sent action", Json::array({42}));
    socket->Fire("Opponent sent action", Json::array());
    EXPECT_THAT(order, ElementsAre("received action|Ann/CommDrag/5/2", "received action|Bob/CommDrag/3/4"));
    // Four events give four acknowledgements but only two dispatches. The number and the empty
    // argument list are acknowledged as well, then dropped.
    EXPECT_EQ(socket->EmittedAs("received action").size(), 4u);
    EXPECT_EQ(socket->EmittedAs("received action")[0].args, Json::array());
}

TEST_F(LinkTest, SendActionEmitsOutsideReplaysAndDispatchesAtOnceInOne) {
    Connect();
    link->SendAction("Ann/CommDrag/5/2");
    EXPECT_EQ(socket->EmittedAs("send action").at(0).args.dump(), R"(["Ann/CommDrag/5/2"])");
    EXPECT_TRUE(dispatched.empty());
    // In a replay the move goes straight to the local dispatcher and not to the server, so the
    // emitted count stays at 1.
    hub->currentMatch.type = TypeOfMatch::record;
    link->SendAction("Ann/CommDrag/1/1");
    EXPECT_EQ(socket->EmittedAs("send action").size(), 1u);
    EXPECT_THAT(dispatched, ElementsAre("Ann/CommDrag/1/1"));
}

// The name decides the side: the local player's gives true and the opponent's false. An unknown
// name or a missing one shows no bubble.
TEST_F(LinkTest, SurrenderBubblesByName) {
    std::vector<bool> bubbles;
    link->hooks.surrenderBubble = [&](bool local) { bubbles.push_back(local); };
    Connect();
    socket->Fire("Surrender", Json::array({"Ann"}));
    socket->Fire("Surrender", Json::array({"Bob"}));
    socket->Fire("Surrender", Json::array({"Eve"}));
    socket->Fire("Surrender", Json::array());
    EXPECT_THAT(bubbles, ElementsAre(true, false));
    link->Surrender();
    EXPECT_EQ(socket->EmittedAs("surrender").at(0).args, Json::array());
}

TEST_F(LinkTest, OpponentSurrenderEndsTheMatchAfterTheBubbleAndTheHostReports) {
    Connect();
    GoTo("OnlineMatch");
    hub->isHost = true;
    GameManager* gm = StartMatchScene();
    socket->Fire("Surrender", Json::array({"Bob"}));
    // The end waits about three seconds for the bubble: nothing is reported after 2.9 seconds, and
    // the result is out by 3.1.
    engine.RunFor(2.9);
    EXPECT_TRUE(socket->EmittedAs("end game").empty());
    engine.RunFor(0.2);
    EXPECT_EQ(gm->gameResult, GameResults::SurrenderVictory);
    ASSERT_EQ(socket->EmittedAs("end game").size(), 1u);
    EXPECT_EQ(socket->EmittedAs("end game")[0].args.dump(), R"(["surrenderWin"])");
}

TEST_F(LinkTest, EndGameStoresTheServerResultAndOpensThePanel) {
    bool saved = false;
    // The hook reads saved by reference, so the test decides when the record counts as stored by
    // changing the variable.
    link->hooks.recordSaved = [&] { return saved; };
    auto panelShown = [&] { return GameObject::Find("EndGameScreen") != nullptr; };
    Connect();
    GoTo("OnlineMatch");
    hub->localPlayer.common_currency = 100;
    hub->localPlayer.mmr = 1000;
    hub->localPlayer.level = 1;
    hub->localPlayer.experience = 250;  // level 2 begins at 300

    // Non-host: at once.
    socket->Fire(
        "End Game",
        Json::array(
            {R"({"result":"normalWin","matchType":"ranked","mmr":-12,"common_currency":30,"experience":120})"}));
    engine.RunFrames(1);
    EXPECT_EQ(hub->currentMatch.mmrGained, -12);
    EXPECT_EQ(hub->currentMatch.currencyGained, 30);
    EXPECT_EQ(hub->currentMatch.experienceGained, 120);
    EXPECT_TRUE(panelShown());
    // The account's totals follow at once, so the main menu shows them after the match.
    EXPECT_EQ(hub->localPlayer.common_currency, 130);
    // The signed gain is added to the total: 1000 - 12 = 988.
    EXPECT_EQ(hub->localPlayer.mmr, 988);
    // 250 + 120 = 370, which passes the 300 where level 2 begins, so the level is recalculated
    // along with the experience.
    EXPECT_EQ(hub->localPlayer.experience, 370);
    EXPECT_EQ(hub->localPlayer.level, 2);

    // Host: once its record is saved.
    GoTo("OnlineMatch");
    hub->isHost = true;
    socket->Fire("End Game", Json::array({R"({"mmr":5})"}));
    // Only the panel waits for the record. The figures are stored at once, as the checks below
    // show while saved is still false.
    engine.RunFrames(3);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(hub->currentMatch.mmrGained, 5);
    EXPECT_EQ(hub->currentMatch.currencyGained, 0);  // missing fields store 0
    saved = true;
    engine.RunFrames(1);
    EXPECT_TRUE(panelShown());

    // A record that never settles holds the panel back 15 seconds at most.
    saved = false;
    GoTo("OnlineMatch");
    socket->Fire("End Game", Json::array({R"({"mmr":5})"}));
    // isHost is still set from the step before, so this match waits as well. The panel is absent
    // at 14.5 seconds and present at 15.5.
    engine.RunFor(14.5);
    EXPECT_FALSE(panelShown());
    engine.RunFor(1);
    EXPECT_TRUE(panelShown());
}

TEST_F(LinkTest, MalformedEndOfMatchAnswersChangeNothing) {
    Connect();
    // Non-zero marks, so that both an overwrite and a reset to 0 by a rejected answer would show.
    hub->currentMatch.mmrGained = 9;
    hub->currentMatch.levelPacksReward = 2;
    // One answer for each way to fail: text that is not JSON, a field of the wrong type, an array
    // in place of an object, a number beyond the 32-bit range, and an object where JSON text is
    // expected.
    for (Json args :
         {Json::array({"not json"}), Json::array({R"({"mmr":"lots"})"}), Json::array({R"([1,2])"}),
          Json::array({R"({"mmr":99999999999})"}), Json::array({Json::object()})})
        socket->Fire("End Game", args);
    for (Json args : {Json::array({"{"}), Json::array({R"({"packs":"x"})"}), Json::array()})
        socket->Fire("Level Rewards", args);
    engine.RunFrames(2);
    EXPECT_EQ(hub->currentMatch.mmrGained, 9);
    EXPECT_EQ(hub->currentMatch.levelPacksReward, 2);
    EXPECT_EQ(GameObject::Find("EndGameScreen"), nullptr);

    // A good answer still works after the rejected ones. Its names differ from the hub's: credits
    // fill levelCurrencyReward.
    socket->Fire("Level Rewards", Json::array({R"({"credits":100,"dna":25,"packs":1})"}));
    EXPECT_EQ(hub->currentMatch.levelCurrencyReward, 100);
    EXPECT_EQ(hub->currentMatch.levelDnaReward, 25);
    EXPECT_EQ(hub->currentMatch.levelPacksReward, 1);
}

TEST_F(LinkTest, OpponentDropEndsTheMatchAsASurrenderVictory) {
    int saves = 0;
    link->hooks.saveRecord = [&] { ++saves; };
    Connect();
    GoTo("OnlineMatch");
    hub->isHost = true;
    GameManager* gm = StartMatchScene();
    socket->Fire("other player disconnected");
    EXPECT_EQ(gm->gameResult, GameResults::SurrenderVictory);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(socket->EmittedAs("end game").at(0).args.dump(), R"(["surrenderWin"])");
    EXPECT_EQ(socket->EmittedAs("set player status").at(0).args.dump(),
              R"([{"friends":[],"status":"MatchEnded"}])");
    EXPECT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_match_oppdisconnect"));

    // A finished match is not ended again by a late loss of connection.
    socket->Fire("real disconnect");
    // The result is already set, so losing the connection afterwards neither turns the victory
    // into a defeat nor sends a second report.
    EXPECT_EQ(gm->gameResult, GameResults::SurrenderVictory);
    EXPECT_EQ(socket->EmittedAs("end game").size(), 1u);
}

TEST_F(LinkTest, OnlyTheHostReportsTheEndOfAMatch) {
    Connect();
    GoTo("OnlineMatch");
    // isHost is not set here. The result is still stored locally, but the report to the server is
    // left out.
    GameManager* gm = StartMatchScene();
    socket->Fire("other player disconnected");
    EXPECT_EQ(gm->gameResult, GameResults::SurrenderVictory);
    EXPECT_TRUE(socket->EmittedAs("end game").empty());
}

TEST_F(LinkTest, OpponentDropOutsideAMatchOnlyShowsTheDialog) {
    int saves = 0;
    link->hooks.saveRecord = [&] { ++saves; };
    Connect();
    GoTo("MainMenuNew");
    // Being host is not enough: without a running match there is no record to save and nothing to
    // report.
    hub->isHost = true;
    socket->Fire("other player disconnected");
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(socket->EmittedAs("end game").empty());
    EXPECT_THAT(Dialogs(), ElementsAre("loc_tit_store_error|loc_txt_match_oppdisconnect"));
}

// Every dialog of the link shows its title in the player's language, never the table key.
TEST_F(LinkTest, DialogTitlesAreLocalized) {
    // The other tests create no LocalizationManager and so see the bare keys. This one has to
    // survive GoTo, and isReady is set by hand because the table is filled directly.
    auto* texts = GameObject::Create("LocalizationManager")->AddComponent<LocalizationManager>();
    GameObject::DontDestroyOnLoad(&texts->gameObject());
    texts->FillGeneralTable(R"({"items": [{"key": "loc_tit_store_error", "value": "Error"},
        {"key": "loc_txt_match_oppdisconnect", "value": "Your opponent has left the match."},
        {"key": "loc_txt_serverconnection_lost", "value": "The connection to the server was lost."}]})",
                            "test");
    texts->isReady = true;
    Connect();
    GoTo("MainMenuNew");
    socket->Fire("other player disconnected");
    EXPECT_THAT(Dialogs(), ElementsAre("Error|Your opponent has left the match."));
    // Confirming the first dialog takes it off the list, so the next check sees only the one for
    // the lost connection.
    FirstDialog()->Confirm();
    engine.RunFrames(1);
    socket->Fire("real disconnect");
    EXPECT_THAT(Dialogs(), ElementsAre("Error|The connection to the server was lost."));
}

TEST_F(LinkTest, EndGameReportsTheWordAndTheMatchEndedStatus) {
    Connect();
    hub->friendList = {{"Cleo", "1"}};
    link->EndGame("tie");
    // One call sends two events in a fixed order: the result word first, then the new status
    // addressed to the friends by name.
    ASSERT_EQ(socket->emitted.size(), 2u);
    EXPECT_EQ(socket->emitted[0].event, "end game");
    EXPECT_EQ(socket->emitted[0].args.dump(), R"(["tie"])");
    EXPECT_EQ(socket->emitted[1].args.dump(), R"([{"friends":["Cleo"],"status":"MatchEnded"}])");
}

TEST_F(LinkTest, RoomEventsFillTheOpponentAndOnlyTheWaitingPlayerHosts) {
    Connect();
    hub->localPlayer.communitySkins = {};
    // The faction in the request is derived from the cards: ids beginning with 03 give shadowcell.
    // The loop at the end covers 07 and 00 in the same way.
    link->JoinRoom({"03-1-002", "03-2-001"}, "ranked");
    EXPECT_EQ(
        socket->EmittedAs("player requestRoom").at(0).args.dump(),
        R"([{"name":"Ann","roomType":"ranked","avatar":"7","mmr":1200,"cards":"03-1-002/03-2-001",)"
        R"("faction":"shadowcell","communitySkins":"","syndicateChat":"","syndicateID":0,"syndicateTag":""}])");
    EXPECT_TRUE(link->isInMatchmaking);

    Json other = {{"name", "Bob"},
                  {"avatar", "2"},
                  {"mmr", 1100},
                  {"level", "4"},
                  {"cards", "02-1-001/02-1-002"},
                  {"communitySkins", ""},
                  {"syndicateTag", "BB"}};
    // Joining a room where someone already waits makes this player the guest. The level arrives as
    // the text "4" and is stored as a number, the cards are split at "/", and an empty skin text
    // gives an empty list.
    socket->Fire("joined room", Json::array({other, "room-1"}));
    EXPECT_FALSE(hub->isHost);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Bob");
    EXPECT_EQ(hub->oponentPlayer.level, 4);
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("02-1-001", "02-1-002"));
    EXPECT_TRUE(hub->oponentPlayer.communitySkins.empty());
    EXPECT_EQ(hub->localPlayer.room, "room-1");
    EXPECT_FALSE(link->isInMatchmaking);

    socket->Fire("other joined room", Json::array({other, "room-2"}));
    EXPECT_TRUE(hub->isHost);
    socket->Fire("other joined room", Json::array({"Bob"}));  // malformed: ignored
    EXPECT_EQ(hub->localPlayer.room, "room-2");

    for (auto [card, faction] : {std::pair{"07-1-001", "dawnlight"}, {"00-1-001", "veravudare"}}) {
        link->JoinRoom({card}, "casual");
        EXPECT_EQ(socket->EmittedAs("player requestRoom").back().args[0]["faction"], faction);
    }
}

// Clears what belongs to one match, including the opponent and the echoes still expected, but
// keeps the player's identity. LogOut goes further and empties the player too.
TEST_F(LinkTest, CleanUserReturnsThePlayerFlagsToIdle) {
    hub->isWaitingForPlayer = hub->isHost = true;
    hub->localPlayer.hasLoaded = hub->localPlayer.isReady = true;
    hub->serverEchoes.Expect("Ann/CommDrag/1/1");
    link->CleanUser();
    EXPECT_FALSE(hub->isWaitingForPlayer || hub->isHost);
    EXPECT_FALSE(hub->localPlayer.hasLoaded || hub->localPlayer.isReady);
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
    EXPECT_TRUE(hub->oponentPlayer.playerName.empty());
    EXPECT_FALSE(hub->serverEchoes.Any());
}

TEST_F(LinkTest, LogOutResetsEveryAccountFieldOfTheHub) {
    credentials->Store("Password", "secret");
    engine.store().SetString("Username", "Ann");
    Connect();
    GoTo("MainMenuNew");
    // Each field gets a value other than its reset one, so a field that LogOut misses is noticed.
    // A new account field in the hub needs a line here and a check below.
    hub->tutorialNumber = 2;
    hub->guestAccount = true;
    hub->hasLoadedFriendList = hub->hasLoadedFriendRequests = hub->hasLoadedStats = hub->hasLoadedDecks =
        true;
    hub->hasCompletedBasicTutorial = hub->hasCompletedAdvancedTutorial = hub->goBackToMenuAfterTutorial =
        true;
    hub->isGettingDecks = true;
    hub->friendList = {{"Cleo", "1"}};
    hub->turnActions = {"Ann/x"};
    hub->difScorePreFaction = 4;
    hub->factionPlays.resize(1);
    hub->currentFactionPlay = factionPlay{};
    hub->communityDeck = {"01-01-0010"};
    hub->currentMatch.type = TypeOfMatch::ranked;
    hub->currentMatch.mmrGained = 12;
    hub->isHost = hub->isWaitingForPlayer = true;
    hub->KyxDecks.resize(2);
    hub->unlockedCards = {"01-1-001"};
    hub->profileBackgrounds.resize(1);
    hub->selectedDeck.deckName = "Main";
    hub->roundSelected = 5;
    hub->stats.win_casual_dawnlight = 3;
    hub->pendingPacks.resize(1);
    // The size is taken before logging out and compared afterwards, so the test does not depend on
    // how many cards the data folder holds.
    size_t catalogue = hub->communityCards.size();

    link->LogOut();
    engine.RunFrames(1);

    EXPECT_EQ(hub->tutorialNumber, -1);
    EXPECT_FALSE(hub->guestAccount);
    EXPECT_FALSE(hub->hasLoadedFriendList || hub->hasLoadedFriendRequests || hub->hasLoadedStats ||
                 hub->hasLoadedDecks);
    EXPECT_FALSE(hub->hasCompletedBasicTutorial || hub->hasCompletedAdvancedTutorial ||
                 hub->goBackToMenuAfterTutorial);
    EXPECT_FALSE(hub->isGettingDecks);
    EXPECT_TRUE(hub->friendList.empty() && hub->turnActions.empty() && hub->factionPlays.empty());
    EXPECT_EQ(hub->difScorePreFaction, 0);
    EXPECT_FALSE(hub->currentFactionPlay);
    EXPECT_TRUE(hub->communityDeck.empty());
    EXPECT_EQ(hub->currentMatch.type, TypeOfMatch::casual);
    EXPECT_EQ(hub->currentMatch.mmrGained, 0);
    EXPECT_TRUE(hub->localPlayer.playerName.empty());
    ASSERT_TRUE(hub->localPlayer.currentSyndicate);
    EXPECT_TRUE(hub->oponentPlayer.playerName.empty());
    EXPECT_FALSE(hub->isHost || hub->isWaitingForPlayer);
    EXPECT_TRUE(hub->KyxDecks.empty() && hub->unlockedCards.empty() && hub->profileBackgrounds.empty());
    EXPECT_TRUE(hub->selectedDeck.deckName.empty());
    EXPECT_EQ(hub->roundSelected, 8);
    EXPECT_EQ(hub->stats.win_casual_dawnlight, 0);
    EXPECT_TRUE(hub->pendingPacks.empty());
    EXPECT_EQ(hub->communityCards.size(), catalogue);  // the catalogue is not the account's

    EXPECT_FALSE(credentials->Load("Password"));
    EXPECT_EQ(engine.store().GetString("Username"), "Ann");
    EXPECT_EQ(engine.activeSceneName(), "Login");
    EXPECT_GT(socket->closes, 0);
}

// The fixture does not hand the link to the hub; the hub has to find it by itself for the move to
// reach the socket.
TEST_F(LinkTest, TheHubSendsItsMovesThroughTheLink) {
    Connect();
    hub->SendAction("Ann/CommDrag/5/2");
    EXPECT_EQ(socket->EmittedAs("send action").size(), 1u);
}

TEST_F(LinkTest, ASecondLinkDestroysItselfAndTheFirstKeepsItsConnection) {
    Connect();
    GameObject* copy = GameObject::Create("NetworkManager");
    copy->AddComponent<NetworkManager>();
    // The duplicate gets its frame to remove itself. The instance pointer must still name the
    // first link, and the first link's socket must not be closed along the way.
    engine.RunFrames(1);
    EXPECT_EQ(NetworkManager::instance, link);
    EXPECT_EQ(socket->closes, 0);
}

}  // namespace
}  // namespace kyx::test
