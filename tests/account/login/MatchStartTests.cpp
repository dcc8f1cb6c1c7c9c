// Matchmaking and the match start against a scripted socket, on the virtual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "tests/account/network/FakeServerSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

TEST(MatchmakingClock, MinutesAndSecondsOfTheTicks) {
    struct Case {
        int ticks;
        const char* text;
    } cases[] = {{1, "00:00"},    {49, "00:00"},    {50, "00:01"},
                 {3250, "01:05"}, {29950, "09:59"}, {30000, "10:00"}};
    for (const Case& c : cases) EXPECT_EQ(MatchmakingUI::ClockOf(c.ticks), c.text) << c.ticks;
}

TEST(OpponentRedraw, TheFirstThreeCardsGoToTheirPositionsInCardOrder) {
    std::vector<int> deck(20);
    for (int i = 0; i < 20; ++i) deck[static_cast<size_t>(i)] = i;
    ASSERT_TRUE(Matchmaking::ApplyOpponentRedraw(deck, "5-1-17"));
    // Card 0 went in at 5 and moved on when card 1 went in before it.
    EXPECT_EQ(deck[6], 0);
    EXPECT_EQ(deck[1], 1);
    EXPECT_EQ(deck[17], 2);
    EXPECT_EQ(deck[0], 3);
    EXPECT_EQ(deck.size(), 20u);
    std::vector<int> copy = deck;
    for (const char* bad : {"5-1", "a-b-c", "5--1", "1-2-99", "-1-2-3", ""})
        EXPECT_FALSE(Matchmaking::ApplyOpponentRedraw(copy, bad)) << bad;
    EXPECT_EQ(copy, deck) << "a bad text leaves the deck untouched";
}

class MatchStart : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* s : {"MainMenuNew", "EmptyScene", "OnlineMatch"})
            engine.RegisterScene(s, [](Scene&) {});
        engine.LoadScene("MainMenuNew");
        GameObject* hubObject = GameObject::Create("PlayerData");
        hub = hubObject->AddComponent<PlayerData>();
        hub->communityCards.clear();
        CommunityCardValues none, three;
        none.cardID = "c-none";
        none.numberOfCopies = 0;
        three.cardID = "c-three";
        three.numberOfCopies = 3;
        hub->communityCards = {none, three};
        hub->localPlayer.playerName = "Ann";
        hub->localPlayer.cards = {"02-1-001", "02-1-002", "02-1-003", "02-1-004"};
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<FakeServerSocket>();
            socket = s.get();
            return s;
        };
        link->BuildConnection();
        mm = &Matchmaking::Install(*link);
        mm->random.Reseed(7);
        link->ConnectToServer();
        engine.RunFrames(1);
    }

    Json Other(const std::string& name, const std::string& cards) {
        return Json{{"name", name},   {"avatar", "3"},        {"mmr", 1100},          {"level", "4"},
                    {"cards", cards}, {"communitySkins", ""}, {"syndicateTag", "TAG"}};
    }

    Engine engine;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    Matchmaking* mm = nullptr;
    FakeServerSocket* socket = nullptr;
};

TEST_F(MatchStart, TheHostStartsFiftyTicksAfterTheRoomAndTheLeaveButtonIsIgnoredMeanwhile) {
    mm->JoinRoom(hub->localPlayer.cards, "casual");
    EXPECT_TRUE(link->isInMatchmaking);
    socket->Fire("other joined room", Json::array({Other("Bob", "03-1-001/03-1-002"), "room-1"}));
    EXPECT_TRUE(hub->isHost);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Bob");
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("03-1-001", "03-1-002"));
    EXPECT_TRUE(hub->oponentPlayer.communitySkins.empty());
    EXPECT_EQ(hub->localPlayer.room, "room-1");

    engine.RunTicks(49);
    mm->CancelMatchMakingButton();
    EXPECT_TRUE(socket->EmittedAs("cancel queue").empty());
    EXPECT_TRUE(socket->EmittedAs("send cards").empty());
    engine.RunTicks(1);
    auto sent = socket->EmittedAs("send cards");
    ASSERT_EQ(sent.size(), 1u);
    const Json& lists = sent[0].args[0];
    // The shuffled decks that travel are the host's own decks.
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : "/") + x;
        return s;
    };
    EXPECT_EQ(lists["localCards"], join(hub->localPlayer.cards));
    EXPECT_EQ(lists["opponentCards"], join(hub->oponentPlayer.cards));
    std::vector<std::string> community = hub->communityDeck;
    std::sort(community.begin(), community.end());
    EXPECT_THAT(community, ElementsAre("c-three0", "c-three1", "c-three2"));
    auto status = socket->EmittedAs("set player status");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].args[0]["status"], "InMatch");

    // Both loaded: the match scene shows; "send hasLoaded" went out once the scene had loaded.
    engine.RunFrames(5);
    EXPECT_EQ(socket->EmittedAs("send hasLoaded").size(), 1u);
    EXPECT_EQ(engine.activeSceneName(), "EmptyScene");
    socket->Fire("Opponent has loaded");
    engine.RunFrames(3);
    EXPECT_EQ(engine.activeSceneName(), "OnlineMatch");
}

TEST_F(MatchStart, TheOtherClientTakesTheHostsListsExchanged) {
    socket->Fire("joined room", Json::array({Other("Bob", "x"), "room-2"}));
    EXPECT_FALSE(hub->isHost);
    socket->Fire(
        "received cards",
        Json::array({Json{{"localCards", "b1/b2"}, {"opponentCards", "a1/a2/a3"}, {"community", "c0/c1"}}}));
    EXPECT_THAT(hub->localPlayer.cards, ElementsAre("a1", "a2", "a3"));
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("b1", "b2"));
    EXPECT_THAT(hub->communityDeck, ElementsAre("c0", "c1"));
    // A malformed answer changes nothing.
    socket->Fire("received cards", Json::array({Json{{"localCards", 5}}}));
    EXPECT_THAT(hub->localPlayer.cards, ElementsAre("a1", "a2", "a3"));
    engine.RunTicks(50);
    EXPECT_TRUE(socket->EmittedAs("send cards").empty()) << "only the host deals";
}

TEST_F(MatchStart, TheComputerPlaysItsTwentyCardDeckShuffled) {
    socket->Fire("joined ai room");
    EXPECT_TRUE(hub->isHost);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Machine");
    EXPECT_TRUE(hub->oponentPlayer.isAI && hub->oponentPlayer.hasLoaded && hub->oponentPlayer.isReady);
    std::vector<std::string> machine = hub->oponentPlayer.cards, expected = Matchmaking::MachineDeck();
    EXPECT_NE(machine, expected) << "shuffled";
    std::sort(machine.begin(), machine.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(machine, expected);
    EXPECT_EQ(hub->localPlayer.room, "Annmachine");
    EXPECT_TRUE(socket->EmittedAs("send cards").empty());
    engine.RunFrames(6);
    EXPECT_EQ(engine.activeSceneName(), "OnlineMatch") << "the computer counts as loaded at once";
}

TEST_F(MatchStart, ReadyAndStartingPlayerSignals) {
    GameManager* match = GameObject::Create("GameManager")->AddComponent<GameManager>();
    hub->oponentPlayer.playerName = "Bob";
    std::vector<std::string> opponentDeck = {"o0", "o1", "o2", "o3", "o4", "o5"};
    mm->redrawOpponentDeck = [&](const std::string& p) {
        return Matchmaking::ApplyOpponentRedraw(opponentDeck, p);
    };
    socket->Fire("Opponent is ready", Json::array({"9-0-0"}));
    EXPECT_FALSE(hub->oponentPlayer.isReady) << "positions outside the deck are dropped";
    socket->Fire("Opponent is ready", Json::array({"2-0-5"}));
    EXPECT_TRUE(hub->oponentPlayer.isReady);
    EXPECT_THAT(opponentDeck, ElementsAre("o1", "o3", "o4", "o0", "o5", "o2"));

    struct Case {
        const char* text;
        bool inverse;
    } cases[] = {{"x/Ann/y", false}, {"x/Bob", true}};
    for (const Case& c : cases) {
        hub->isWaitingForPlayer = true;
        socket->Fire("Already selected starting player", Json::array({c.text}));
        EXPECT_EQ(match->inverseTurnOrder, c.inverse) << c.text;
        EXPECT_FALSE(hub->isWaitingForPlayer);
    }
}

}  // namespace
}  // namespace kyx::test
