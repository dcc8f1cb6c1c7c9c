// Two friends, each a whole headless client in its own process (player data, server link, social
// link, match start, login screen), through the real stand-in server: each sees the other come
// online, Ann challenges Bob, both choose a deck and both enter the same friend match.
//
// This process is Ann; a forked child is Bob. They meet only through the server, and through two
// pipes that say when Bob may start and what he ended with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CredentialStore.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Strings.h"
#include "engine/net/NetSystem.h"
#include "engine/net/SocketIO.h"
#include "engine/net/WebRequest.h"
#include "src/account/DataBaseManager.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/account/SocialLink.h"
#include "src/account/SocialListener.h"
#include "tests/integration/support/DevServer.h"
#include "tests/integration/support/LoginScreen.h"
#include "tests/integration/support/PeerProcess.h"
#include "tests/integration/social/SocialClient.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;

// Bob's whole run in the child process, from Ann's word to start: "" when it went as it should,
// else what went wrong.
std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    if (!ann.AwaitWord()) return "no start";
    Client bob(server, folder);
    if (std::string e = AcceptChallengeAndAwaitTheDeck(bob, "Bob", "Ann", ann); !e.empty()) return e;
    // Then Bob chooses, and waits for Ann's start.
    bob.social->ChooseFriendMatchDeck(0);
    if (!bob.Until([&] { return bob.InMatch(); })) return "Bob never entered the match";
    ann.Tell("decks " + bob.Decks());
    // Stay connected until Ann is in the match too: a player who leaves while the other still
    // loads gives the match up, and Ann's start ends at the lost-opponent dialog.
    if (!ann.AwaitWord()) return "Ann never finished";
    return "";
}

class FriendChallenge : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("friend-challenge-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Ann and Bob are friends already: asked and answered over REST, each then told by its event.
    void MakeFriends(Client& ann) {
        std::map<std::string, std::string> tokens;
        auto token = [&](const std::string& name) {
            auto r = WebRequest::PostForm(
                server.apiBase() + "register",
                {{"name", ""}, {"username", name}, {"mail", ""}, {"password", "pw1234"}});
            r->Send();
            EXPECT_TRUE(ann.Until([&] { return r->isDone(); }));
            return tokens[name] = nlohmann::json::parse(r->text())["token"].get<std::string>();
        };
        auto post = [&](const std::string& as, const std::string& path, WebRequest::Fields fields) {
            auto r = WebRequest::PostForm(server.apiBase() + path, std::move(fields));
            r->SetHeader("Authorization", "Bearer " + tokens[as]);
            r->Send();
            return ann.Until([&] { return r->isDone(); }) && r->succeeded();
        };
        auto plain = [&](const std::string& name) {
            SocketIOOptions o;
            o.authToken = token(name);
            o.reconnection = false;
            auto s = std::make_unique<SocketIO>(server.socketUrl(), o);
            s->Open();
            return s;
        };
        auto annSocket = plain("Ann"), bobSocket = plain("Bob");
        // A request to a player who is not online yet would wait for the friend list's next load.
        ASSERT_TRUE(ann.Until([&] { return annSocket->connected() && bobSocket->connected(); }));
        bool asked = false, friends = false;
        bobSocket->On("other player added you", [&](const Json&, int64_t) { asked = true; });
        annSocket->On("new friendship", [&](const Json&, int64_t) { friends = true; });
        ASSERT_TRUE(post("Ann", "addfriend", {{"username_a", "Bob"}, {"username_b", "Ann"}}));
        annSocket->Emit("send friend request",
                        Json::array({Json{{"friend", "Bob"}, {"localPlayer", "Ann"}}}));
        ASSERT_TRUE(ann.Until([&] { return asked; }));
        ASSERT_TRUE(post("Bob", "respond_invitation",
                         {{"username_a", "Bob"}, {"username_b", "Ann"}, {"accepted", "true"}}));
        bobSocket->Emit("accept friend", Json::array({Json{{"friend", "Ann"}, {"localPlayer", "Bob"}}}));
        ASSERT_TRUE(ann.Until([&] { return friends; }));
        annSocket->Close();
        bobSocket->Close();
    }

    DevServer server;
    std::filesystem::path folder;
};

TEST_F(FriendChallenge, TwoFriendsSeeEachOtherComeOnlineChallengeGetReadyAndStartOneMatch) {
    // Bob's process is made before any network thread exists here; it waits for the word to start.
    PeerProcess bob([&](PeerProcess::Parent& ann) { return PlayBob(server, folder / "bob", ann); });
    ASSERT_TRUE(bob.started());

    Client ann(server, folder / "ann");
    MakeFriends(ann);
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_TRUE(ann.Until([&] { return ann.screens.Saw("Bob listed offline"); })) << "Bob is not online yet";

    ASSERT_TRUE(bob.Say());
    ASSERT_TRUE(ann.Until([&] { return ann.screens.Saw("Bob online"); })) << "Ann never saw Bob come online";
    ASSERT_EQ(bob.ReadLine(), "menu");

    ann.social->InviteFriendToMatch("Bob");
    ASSERT_TRUE(ann.Until([&] { return ann.screens.Saw("deck selector"); })) << "Bob never accepted";
    ann.social->ChooseFriendMatchDeck(0);
    ASSERT_TRUE(ann.Until([&] { return ann.InMatch(); })) << "Ann never entered the match";
    EXPECT_TRUE(ann.hub->isHost);
    EXPECT_EQ(ann.hub->currentMatch.type, TypeOfMatch::friendMatch);

    // Bob's view is Ann's with the two decks swapped.
    std::string bobLine = bob.ReadLine();
    ASSERT_EQ(bobLine.rfind("decks ", 0), 0u) << bobLine;
    std::vector<std::string> bobDecks = SplitText(bobLine.substr(6), '|');
    ASSERT_EQ(bobDecks.size(), 3u);
    EXPECT_EQ(bobDecks[0], JoinList(ann.hub->oponentPlayer.cards, '/'));
    EXPECT_EQ(bobDecks[1], JoinList(ann.hub->localPlayer.cards, '/'));
    EXPECT_EQ(bobDecks[2], JoinList(ann.hub->communityDeck, '/'));
    ASSERT_TRUE(bob.Say());
    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
