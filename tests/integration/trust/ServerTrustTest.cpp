// What the stand-in server trusts of a client, seen through the client's own paths: correct logins
// at once from one address all go through, and the login screen after them reaches the menu; a
// surrender before the first turn ended moves no rating, one in a match under way does; a friend
// list grown to 2,000 still logs in, its presence ask in one frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/match/GameManager.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/RealClient.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;

class ServerTrust : public test::RealClient {
  protected:
    // The client at its login screen, with the app-wide hub and server link.
    void StartAtTheLoginScreen() {
        longestWait = kFrameWait;
        StartServer();
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"MainMenuNew", "OnlineMatch", "EmptyScene"});
        engine.RegisterScene("Login", [this](Scene&) { screen = BuildTestLoginScreen(credentials); });
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("server-trust");
        engine.LoadScene("Login");
        engine.store().SetString("Username", "");
        CreateHub(false);
        Matchmaking::Install(*CreateLink(false));
        SocialLink::Install(*link);
    }

    bool InMenu() { return engine.activeSceneName() == "MainMenuNew"; }

    // The client as "Ann" at the match scene, its link connected and not yet in a room.
    void StartAnnConnected() {
        longestWait = kFrameWait;  // the surrender's bubble waits on the virtual clock
        StartServer();
        if (HasFatalFailure()) return;
        RegisterEmptyScenes({"Login", "MainMenu", "MainMenuNew", "OnlineMatch"});
        engine.LoadScene("OnlineMatch");
        PlayerData::dataFolder = std::string(KYX_SOURCE_DIR) + "/assets/data";
        MakeFolder("server-trust");
        CreateHub();
        hub->localPlayer.playerName = "Ann";
        CreateLink(false)->BuildConnection();
        link->hooks.loadMainMenu = [this] { menuLoaded = true; };
        net.SetSessionToken(Register("Ann"));
        link->ConnectToServer();
        ASSERT_TRUE(Until([&] { return link->isConnected && menuLoaded; }));
    }

    // A ranked room of Ann, who waits and hosts, and a plain player of that name.
    std::unique_ptr<SocketIO> RankedRoomWith(const std::string& other) {
        link->JoinRoom(StarterDeck(), "ranked");
        if (!Settle()) return nullptr;
        auto peer = PlainPlayer(other);
        auto joined = std::make_shared<bool>(false);
        peer->On("joined room", [joined](const Json&, int64_t) { *joined = true; });
        peer->Open();
        RequestRoom(*peer, other, "ranked");
        if (!Until([&] { return *joined && hub->isHost; })) return nullptr;
        return peer;
    }

    // Ann gives up through the client's own surrender; answers once the server's result is booked.
    bool AnnSurrenders() {
        hub->currentMatch.experienceGained = 0;
        link->Surrender();
        return Until([&] { return hub->currentMatch.experienceGained != 0; });
    }

    int StoredRating(const std::string& name) {
        auto r = WebRequest::Get(server->apiBase() + "users/" + name);
        r->Send();
        if (!Until([&] { return r->isDone(); })) return -1;
        const auto rows = nlohmann::json::parse(r->text(), nullptr, false);
        return rows.is_array() && rows.size() == 1 && rows[0]["mmr"].is_number_integer()
                   ? rows[0]["mmr"].get<int>()
                   : -1;
    }

    // A test hook's JSON post; true once it is answered 200.
    bool Seed(const std::string& path, const Json& body) {
        auto r = WebRequest::PostRaw(server->apiBase() + path, body.dump(), "application/json");
        r->Send();
        return Until([&] { return r->isDone(); }) && r->responseCode() == 200;
    }

    DataBaseManager* screen = nullptr;
    bool menuLoaded = false;
};

// Many players behind one address (a school, a café) log in at once with their right passwords:
// every login is answered with its account, and one more through the login screen reaches the
// menu instead of "too many failed logins".
TEST_F(ServerTrust, RightLoginsAtOnceFromOneAddressAllSignIn) {
    StartAtTheLoginScreen();
    if (HasFatalFailure()) return;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("Crowd" + std::to_string(i));
    for (const std::string& name : names) ASSERT_FALSE(Register(name).empty()) << name;
    ASSERT_FALSE(Register("Ann").empty());

    std::vector<std::shared_ptr<WebRequest>> logins;
    for (int round = 0; round < 5; ++round)
        for (const std::string& name : names) {
            logins.push_back(WebRequest::PostForm(server->apiBase() + "login",
                                                  {{"username", name}, {"password", "pw1234"}}));
            logins.back()->Send();
        }
    screen->SetInputFieldText("Username", "Ann");
    screen->SetInputFieldText("Password", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] {
        return InMenu() &&
               std::all_of(logins.begin(), logins.end(), [](const auto& r) { return r->isDone(); });
    })) << "the logins or the login screen never ended";
    for (const auto& r : logins) {
        ASSERT_EQ(r->responseCode(), 200) << r->text();
        const auto records = nlohmann::json::parse(r->text(), nullptr, false);
        EXPECT_TRUE(records.is_array() && records.size() == 1 && records[0].contains("token")) << r->text();
    }
    EXPECT_EQ(hub->localPlayer.playerName, "Ann");
}

// Two accounts cannot trade rating by surrendering at once: the client's surrender before any turn
// ended ends the match with its result and no rating change, on the end panel and on the server;
// after the first turn has ended, the same surrender costs the rating.
TEST_F(ServerTrust, ASurrenderBeforeTheFirstTurnEndedMovesNoRating) {
    StartAnnConnected();
    if (HasFatalFailure()) return;
    GameManager* match = GameObject::Create("GameManager")->AddComponent<GameManager>();
    match->active = false;
    auto bob = RankedRoomWith("Bob");
    ASSERT_NE(bob, nullptr);
    const int rating = hub->localPlayer.mmr;
    ASSERT_TRUE(AnnSurrenders());
    EXPECT_EQ(match->gameResult, GameResults::SurrenderDefeat);
    EXPECT_EQ(hub->currentMatch.mmrGained, 0);
    EXPECT_EQ(hub->localPlayer.mmr, rating);
    EXPECT_EQ(StoredRating("Ann"), 1000);
    EXPECT_EQ(StoredRating("Bob"), 1000);

    auto cid = RankedRoomWith("Cid");
    ASSERT_NE(cid, nullptr);
    link->SendAction("Ann/EndTurnAction");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(AnnSurrenders());
    EXPECT_EQ(hub->currentMatch.mmrGained, -20);
    EXPECT_EQ(hub->localPlayer.mmr, rating - 20);
    EXPECT_EQ(StoredRating("Ann"), 980);
    EXPECT_EQ(StoredRating("Cid"), 1020);
}

// A friend list grown to 2,000 players of long names (66 kB of names, above the socket's 64 kB
// frame) once locked its player out at every login. The server answers as many friends as the
// panel lists, so the client's "get all friends status" ask fits one frame and the menu loads with
// the friends' presence.
TEST_F(ServerTrust, AFriendListOfTwoThousandLogsInAndItsPresenceAskFitsOneFrame) {
    StartAtTheLoginScreen();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(Register("Ann").empty());
    const std::string prefix = "AVeryLongPlayerNameOfTwentyEig";  // 32 characters with four digits
    ASSERT_TRUE(Seed("test/seed/accounts", {{"count", 2000}, {"prefix", prefix}}));
    Json friends = Json::array({"Ann"});
    for (int i = 0; i < 2000; ++i) friends.push_back(prefix + std::to_string(i));
    ASSERT_TRUE(Seed("test/seed/friends", friends));

    screen->SetInputFieldText("Username", "Ann");
    screen->SetInputFieldText("Password", "pw1234");
    screen->Login();
    ASSERT_TRUE(Until([&] { return InMenu() && hub->hasLoadedFriendList; }));
    std::vector<std::string> asks;
    for (const auto& e : emitted)
        if (e.event == "get all friends status" && e.args.is_array() && !e.args.empty() &&
            e.args[0].is_string())
            asks.push_back(e.args[0].get<std::string>());
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_LT(asks[0].size(), 64u * 1024);
    EXPECT_EQ(hub->friendList.size(), 200u);
    EXPECT_TRUE(link->isConnected) << "the socket stayed open";
}

}  // namespace
}  // namespace kyx::test
