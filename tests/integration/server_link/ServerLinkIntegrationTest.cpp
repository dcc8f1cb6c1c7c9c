// The server link against the real stand-in server: the link plays "Ann"; a plain socket plays
// the other member of the room where one is needed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/support/RealClient.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

class ServerLink : public test::RealClient {
  protected:
    // Starts the server and the client objects; the link is built for the server but not connected.
    void Start(DevServerOptions options = {}) {
        StartServer(options);
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"Login", "MainMenu", "MainMenuNew", "OnlineMatch"});
        engine.LoadScene("OnlineMatch");

        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("server-link");
        CreateHub();
        hub->localPlayer.playerName = "Ann";
        hub->localPlayer.level = 2;

        CreateLink(false)->BuildConnection();
        link->hooks.actionHandler = [this](const std::string& s) { annMoves.push_back(s); };
        link->hooks.loadMainMenu = [this] { ++mainMenuLoads; };
        net.SetSessionToken(Register("Ann"));
    }

    // The other player "Bob", queued second so that Ann hosts.
    std::unique_ptr<SocketIO> JoinBob() {
        auto bob = PlainPlayer("Bob");
        bob->On("joined room",
                [this](const Json& args, int64_t) { bobRoom = args.at(1).get<std::string>(); });
        bob->On("Opponent sent action",
                [this](const Json& args, int64_t) { bobMoves.push_back(args.at(0).get<std::string>()); });
        bob->On("End Game", [this](const Json& args, int64_t) { bobEnd = args.at(0).get<std::string>(); });
        bob->Open();
        RequestRoom(*bob, "Bob");
        return bob;
    }

    void ConnectAnnIntoARoomWithBob(std::unique_ptr<SocketIO>& bob) {
        link->ConnectToServer();
        ASSERT_TRUE(Until([&] { return link->isConnected && mainMenuLoads == 1; }));
        link->JoinRoom(StarterDeck(), "casual");
        // Once the server has echoed Ann's next event it has queued her: she waits and hosts.
        ASSERT_TRUE(Settle());
        bob = JoinBob();
        ASSERT_TRUE(Until([&] { return hub->isHost && !bobRoom.empty(); }));
        EXPECT_EQ(hub->oponentPlayer.playerName, "Bob");
        EXPECT_EQ(hub->localPlayer.room, bobRoom);
    }

    // A restart takes the stand-in server seconds on a busy machine, more than the client's two
    // attempts a second apart: the link keeps trying, so the test waits for the server's return.
    void KeepReconnectingUntilTheServerIsBack() { socketOptions.reconnectionAttempts = 1000; }

    std::vector<std::string> annMoves;
    std::vector<std::string> bobMoves;
    std::string bobRoom;
    std::string bobEnd;
    int mainMenuLoads = 0;
};

TEST_F(ServerLink, MovesReachBothPlayersInOrder) {
    Start();
    std::unique_ptr<SocketIO> bob;
    ConnectAnnIntoARoomWithBob(bob);
    link->SendAction("Ann/CommDrag/5/2");
    link->SendAction("Ann/CommDrag/4/1");
    ASSERT_TRUE(Until([&] { return bobMoves.size() == 2; }));
    bob->Emit("send action", Json::array({"Bob/CommDrag/3/4"}));
    bob->Emit("send action", Json::array({"Ann/CommDrag/1/1"}));  // under Ann's name: the server refuses it
    // Two senders on two sockets have no order between them: Ann answers only once Bob's move has
    // reached her, and Bob's echo tells that the server has handled his refused move too.
    bool bobSettled = false;
    bob->On("test echo", [&](const Json&, int64_t) { bobSettled = true; });
    bob->Emit("test echo", Json::array({1}));
    ASSERT_TRUE(Until([&] { return bobSettled && annMoves.size() == 3; }));
    link->SendAction("Ann/InGameMessage/hi");
    ASSERT_TRUE(Until([&] { return annMoves.size() == 4 && bobMoves.size() == 4; }));
    const std::vector<std::string> expected = {"Ann/CommDrag/5/2", "Ann/CommDrag/4/1", "Bob/CommDrag/3/4",
                                               "Ann/InGameMessage/hi"};
    EXPECT_EQ(annMoves, expected);
    EXPECT_EQ(bobMoves, expected);
    // Every relayed move was acknowledged.
    EXPECT_EQ(CountEmitted(emitted, "received action"), 4u);
}

TEST_F(ServerLink, OpponentDropEndsTheMatchAsASurrenderVictory) {
    Start();
    std::unique_ptr<SocketIO> bob;
    ConnectAnnIntoARoomWithBob(bob);
    GameManager* match = GameObject::Create("GameManager")->AddComponent<GameManager>();
    match->active = false;
    // The match start reports the status that tells the server the match is on.
    link->manager->Emit("set player status",
                        Json::array({Json{{"friends", Json::array()}, {"status", "InMatch"}}}));
    ASSERT_TRUE(Settle());
    bob->Close();
    ASSERT_TRUE(Until([&] { return GameObject::Find("EndGameScreen") != nullptr; }));
    EXPECT_EQ(match->gameResult, GameResults::SurrenderVictory);
    EXPECT_EQ(hub->currentMatch.experienceGained, 120);
    EXPECT_EQ(hub->currentMatch.currencyGained, 30);
    EXPECT_THAT(Dialogs(), ElementsAre("loc_txt_match_oppdisconnect"));
    // The host reported the victory; the server had already closed the match for it.
    EXPECT_EQ(CountEmitted(emitted, "end game"), 1u);
}

TEST_F(ServerLink, AVersionMismatchStopsAtTheUpdateDialog) {
    DevServerOptions options;
    options.clientVersion = "61";
    Start(options);
    engine.LoadScene("Login");
    link->ConnectToServer();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs().front(), "loc_txt_serverconnection_update");
    EXPECT_TRUE(link->isConnected);  // the socket stays open
    // The menu never loads; the login watchdog then times out on the login scene and logs out.
    engine.RunFor(31);
    EXPECT_THAT(Dialogs(),
                ElementsAre("loc_txt_serverconnection_update", "loc_txt_serverconnection_timeout"));
    EXPECT_EQ(mainMenuLoads, 0);
    EXPECT_TRUE(hub->localPlayer.playerName.empty());
}

TEST_F(ServerLink, AServerRestartDrivesTheReconnection) {
    KeepReconnectingUntilTheServerIsBack();
    Start();
    link->ConnectToServer();
    ASSERT_TRUE(Until([&] { return link->isConnected && mainMenuLoads == 1; }));
    // A match that ended before leaves no room behind for the resync to name.
    hub->localPlayer.room = "room-9";
    link->CleanUser();
    server->Kill();
    ASSERT_TRUE(Until([&] { return link->reconnect_attempt == 1; }));
    EXPECT_FALSE(link->isConnected);
    ASSERT_TRUE(server->Start()) << server->error();
    ASSERT_TRUE(Until([&] { return link->isConnected && CountEmitted(emitted, "resync") == 1; }));
    EXPECT_EQ(link->reconnect_attempt, 0);
    EXPECT_TRUE(Dialogs().empty());
}

// The restarted server has lost the room: the match cannot go on, and ends as a lost connection
// does instead of leaving the moves unanswered.
TEST_F(ServerLink, AServerRestartMidMatchEndsTheMatchAtTheLostConnectionDialog) {
    KeepReconnectingUntilTheServerIsBack();
    Start();
    std::unique_ptr<SocketIO> bob;
    ConnectAnnIntoARoomWithBob(bob);
    server->Kill();
    ASSERT_TRUE(Until([&] { return link->reconnect_attempt == 1; }));
    ASSERT_TRUE(server->Start()) << server->error();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(CountEmitted(emitted, "resync"), 1u);
    EXPECT_THAT(Dialogs(), ElementsAre("loc_txt_serverconnection_lost"));
}

TEST_F(ServerLink, AServerThatStaysAwayEndsAtTheLostConnectionDialog) {
    Start();
    link->ConnectToServer();
    ASSERT_TRUE(Until([&] { return link->isConnected; }));
    server->Kill();
    ASSERT_TRUE(Until([&] { return !Dialogs().empty(); }));
    EXPECT_THAT(Dialogs(), ElementsAre("loc_txt_serverconnection_lost"));
    EXPECT_FALSE(link->isConnected);
    for (auto& root : engine.activeScene().roots())
        if (auto* alert = root->GetComponent<KyxAlert>()) {
            alert->Confirm();
            break;
        }
    ASSERT_TRUE(Until([&] { return engine.activeSceneName() == "Login"; }));
}

}  // namespace
}  // namespace kyx::test
