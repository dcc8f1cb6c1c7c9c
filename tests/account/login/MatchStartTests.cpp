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
#include "src/lessons/TutorialData.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/scenes/SceneLoader.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::ElementsAre;

TEST(MatchmakingClock, MinutesAndSecondsOfTheTicks) {
    // Fifty ticks make a second and the rest is cut off: 49 ticks still show 00:00, and 3250 ticks
    // are 65 seconds, shown as 01:05.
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
    // Cards 0, 1 and 2 are all taken out first, which leaves 3 to 19, and are then put back one
    // after the other. Card 0 goes to index 5, card 1 to index 1, which pushes card 0 to index 6,
    // and card 2 to index 17. Taking and inserting card by card would give another order, and the
    // two clients would no longer agree on the deck.
    ASSERT_TRUE(Matchmaking::ApplyOpponentRedraw(deck, "5-1-17"));
    // Card 0 went in at 5 and moved on when card 1 went in before it.
    EXPECT_EQ(deck[6], 0);
    EXPECT_EQ(deck[1], 1);
    EXPECT_EQ(deck[17], 2);
    EXPECT_EQ(deck[0], 3);
    EXPECT_EQ(deck.size(), 20u);
    std::vector<int> copy = deck;
    // In "1-2-99" the first two positions are in range and just the third is not, so it shows that
    // no card moves until the whole text has been accepted. The others have too few parts,
    // letters, an empty part or a minus sign in front.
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
        // A card with no copies must not put anything into the community deck. A card with three
        // copies appears as its id followed by the copy's number: c-three0, c-three1 and c-three2.
        CommunityCardValues none, three;
        none.cardID = "c-none";
        none.numberOfCopies = 0;
        three.cardID = "c-three";
        three.numberOfCopies = 3;
        hub->communityCards = {none, three};
        hub->localPlayer.playerName = "Ann";
        hub->localPlayer.cards = {"02-1-001", "02-1-002", "02-1-003", "02-1-004"};
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        // Set before BuildConnection so that the link talks to a recording socket. The tests fire
        // server events on it and read back what was emitted; the link stays its owner.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->BuildConnection();
        mm = &Matchmaking::Install(*link);
        // A fixed seed makes each shuffle repeatable, so a check that a deck was shuffled cannot
        // fail by chance.
        mm->random.Reseed(7);
        link->ConnectToServer();
        engine.RunFrames(1);
    }

    // An opponent as the server describes one: avatar and level are texts, mmr is a number, and
    // the cards are one text joined by slashes. Tests that do not care about the deck pass "x".
    Json Other(const std::string& name, const std::string& cards) {
        return Json{{"name", name},   {"avatar", "3"},        {"mmr", 1100},          {"level", "4"},
                    {"cards", cards}, {"communitySkins", ""}, {"syndicateTag", "TAG"}};
    }

    Engine engine;
    PlayerData* hub = nullptr;
    NetworkManager* link = nullptr;
    Matchmaking* mm = nullptr;
    RecordingSocket* socket = nullptr;
};

TEST_F(MatchStart, TheHostStartsFiftyTicksAfterTheRoomAndTheLeaveButtonIsIgnoredMeanwhile) {
    mm->JoinRoom(hub->localPlayer.cards, "casual");
    EXPECT_TRUE(link->isInMatchmaking);
    // The event carries the opponent and the room's name. "other joined room" makes this client
    // the host, while "joined room" in the next test makes it the other one.
    socket->Fire("other joined room", Json::array({Other("Bob", "03-1-001/03-1-002"), "room-1"}));
    EXPECT_TRUE(hub->isHost);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Bob");
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("03-1-001", "03-1-002"));
    // An empty skins text gives an empty list, not a list with one empty entry.
    EXPECT_TRUE(hub->oponentPlayer.communitySkins.empty());
    EXPECT_EQ(hub->localPlayer.room, "room-1");

    // Stops one tick before the deal, the last moment at which the cancel button could still
    // interfere. The next tick sends the cards.
    engine.RunTicks(49);
    mm->CancelMatchMakingButton();
    EXPECT_TRUE(socket->EmittedAs("cancel queue").empty());
    EXPECT_TRUE(socket->EmittedAs("send cards").empty());
    engine.RunTicks(1);
    auto sent = socket->EmittedAs("send cards");
    ASSERT_EQ(sent.size(), 1u);
    // The names are seen from the host: localCards is the host's deck and opponentCards is Bob's.
    const Json& lists = sent[0].args[0];
    // The shuffled decks that travel are the host's own decks.
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : "/") + x;
        return s;
    };
    // Compared in order, not sorted: the host must keep the very order it sends, or the two
    // clients would draw different cards.
    EXPECT_EQ(lists["localCards"], join(hub->localPlayer.cards));
    EXPECT_EQ(lists["opponentCards"], join(hub->oponentPlayer.cards));
    // The community deck is shuffled, so a sorted copy is compared and the hub's own order is left
    // alone.
    std::vector<std::string> community = hub->communityDeck;
    std::sort(community.begin(), community.end());
    EXPECT_THAT(community, ElementsAre("c-three0", "c-three1", "c-three2"));
    auto status = socket->EmittedAs("set player status");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].args[0]["status"], "InMatch");

    // Both loaded: the match scene shows; "send hasLoaded" went out once the scene had loaded.
    engine.RunFrames(5);
    EXPECT_EQ(socket->EmittedAs("send hasLoaded").size(), 1u);
    // The match scene has been loaded but stays hidden until the opponent reports that it has
    // loaded too.
    EXPECT_EQ(engine.activeSceneName(), "EmptyScene");
    socket->Fire("Opponent has loaded");
    engine.RunFrames(3);
    EXPECT_EQ(engine.activeSceneName(), "OnlineMatch");
}

TEST_F(MatchStart, TheOtherClientTakesTheHostsListsExchanged) {
    socket->Fire("joined room", Json::array({Other("Bob", "x"), "room-2"}));
    EXPECT_FALSE(hub->isHost);
    // The lists are written from the host's side, so they are swapped on arrival: localCards
    // becomes the opponent's deck and opponentCards this client's. Bob joined with "x" and "b1/b2"
    // is still taken, so the host's own deck is not held against what it announced. The order
    // within each list is kept as sent.
    socket->Fire("received cards", Json::array({Json{{"localCards", "b1/b2"},
                                                     {"opponentCards", "02-1-004/02-1-001/02-1-003/02-1-002"},
                                                     {"community", "c-three2/c-three0/c-three1"}}}));
    EXPECT_THAT(hub->localPlayer.cards, ElementsAre("02-1-004", "02-1-001", "02-1-003", "02-1-002"));
    EXPECT_THAT(hub->oponentPlayer.cards, ElementsAre("b1", "b2"));
    EXPECT_THAT(hub->communityDeck, ElementsAre("c-three2", "c-three0", "c-three1"));
    // A malformed answer changes nothing.
    socket->Fire("received cards", Json::array({Json{{"localCards", 5}}}));
    // The answer had a number where a text belongs and lacked the other two lists; the decks from
    // the answer before have to stand.
    EXPECT_THAT(hub->localPlayer.cards, ElementsAre("02-1-004", "02-1-001", "02-1-003", "02-1-002"));
    // Lets the whole countdown pass, the time after which a host would have dealt.
    engine.RunTicks(50);
    EXPECT_TRUE(socket->EmittedAs("send cards").empty()) << "only the host deals";
}

// The dialog that ends a start; confirming it leads to the main menu.
KyxAlert* ShownAlert() {
    // Gives the first shown dialog, or null when none is open, so callers check the result before
    // they use it.
    auto shown = KyxAlertManager::Shown();
    return shown.empty() ? nullptr : shown.front();
}

TEST_F(MatchStart, AnOpponentWhoLeavesBeforeTheMatchSceneEndsTheStart) {
    // Matchmaking's own scene change, then the app's scene loader taking the match in.
    for (bool withLoader : {false, true}) {
        // Created in the second round and used by both countdowns of that round, so the first
        // round runs without any loader.
        if (withLoader) GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
        for (int countdownTicks : {10, 50}) {  // 10: still counting down; 50: waiting for Bob to load
            SCOPED_TRACE(std::to_string(countdownTicks) + (withLoader ? " ticks, scene loader" : " ticks"));
            engine.LoadScene("MainMenuNew");
            mm->JoinRoom(hub->localPlayer.cards, "casual");
            socket->Fire("other joined room", Json::array({Other("Bob", "03-1-001"), "room-1"}));
            engine.RunTicks(countdownTicks);
            if (countdownTicks == 50) engine.RunFor(3);  // loaded, behind the overlay
            // Three seconds follow so that a scene change already under way has time to finish; it
            // must not bring up the match after the opponent has left.
            socket->Fire("other player disconnected");
            engine.RunFor(3);
            socket->Fire("Opponent has loaded");  // too late: nothing waits for it any more
            engine.RunFor(3);
            EXPECT_NE(engine.activeSceneName(), "OnlineMatch");
            // The loader must give up the match as well, not just the matchmaking, or it would go
            // on holding a match that will not take place.
            if (withLoader) EXPECT_FALSE(SceneLoader::instance->loadingMatch);
            KyxAlert* alert = ShownAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->DescriptionShown(), "loc_txt_match_oppdisconnect");
            alert->Confirm();
            engine.RunFrames(2);
            EXPECT_EQ(engine.activeSceneName(), "MainMenuNew");
            EXPECT_TRUE(hub->oponentPlayer.playerName.empty());
        }
    }
    // Four starts were made, two rounds with two countdowns each. The two that ran the full 50
    // ticks dealt once each, and the two stopped at 10 ticks did not.
    EXPECT_EQ(socket->EmittedAs("send cards").size(), 2u) << "the starts that were counting down never dealt";
}

TEST_F(MatchStart, TheOtherClientRefusesDecksThatAreNotItsOwnOrTheCatalogues) {
    // Index 1 is c-three, so the catalogue now allows exactly c-three0 and c-three1 in the
    // community deck.
    hub->communityCards[1].numberOfCopies = 2;
    // Kept aside because an accepted case replaces the player's cards with the order the host
    // sent.
    const std::vector<std::string> own = hub->localPlayer.cards;
    struct Case {
        const char* opponentCards;  // this client's deck as the host sends it
        const char* community;
    } cases[] = {
        {"02-1-004/02-1-003/02-1-002/02-1-001", "c-three1/c-three0"},          // shuffled: taken
        {"02-1-004/02-1-003/02-1-002/04-4-001", "c-three1/c-three0"},          // a card swapped
        {"02-1-004/02-1-003/02-1-002", "c-three1/c-three0"},                   // a card missing
        {"02-1-004/02-1-003/02-1-002/02-1-001", "c-three1/c-three1"},          // a copy doubled
        {"02-1-004/02-1-003/02-1-002/02-1-001", "c-three1/c-three0/c-none0"},  // a card added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opponentCards + std::string(" | ") + c.community);
        hub->localPlayer.cards = own;
        engine.LoadScene("MainMenuNew");
        // The socket's record grows over all the cases, so the count before is noted and the
        // difference is checked.
        size_t surrenders = socket->EmittedAs("surrender").size();
        const std::vector<std::string> community = hub->communityDeck;
        socket->Fire("joined room", Json::array({Other("Bob", "x"), "room-2"}));
        engine.RunTicks(50);
        socket->Fire("received cards", Json::array({Json{{"localCards", "b1/b2"},
                                                         {"opponentCards", c.opponentCards},
                                                         {"community", c.community}}}));
        // The first case is told apart by its address, which works because the loop variable is a
        // reference and not a copy.
        bool taken = &c == &cases[0];
        EXPECT_EQ(socket->EmittedAs("surrender").size(), surrenders + (taken ? 0 : 1));
        // Fired after a refusal too: the opponent's report must not open the match scene once the
        // decks have been turned down.
        socket->Fire("Opponent has loaded");
        engine.RunFrames(6);
        if (taken) {
            EXPECT_THAT(hub->localPlayer.cards, ElementsAre("02-1-004", "02-1-003", "02-1-002", "02-1-001"));
            EXPECT_EQ(engine.activeSceneName(), "OnlineMatch");
            continue;
        }
        // A refusal leaves both decks as they were; nothing of the host's lists may be taken over
        // in part.
        EXPECT_EQ(hub->localPlayer.cards, own);
        EXPECT_EQ(hub->communityDeck, community);
        EXPECT_NE(engine.activeSceneName(), "OnlineMatch");
        ASSERT_NE(ShownAlert(), nullptr);
        // Confirming clears the dialog away before the next case begins.
        ShownAlert()->Confirm();
        engine.RunFrames(2);
    }
}

TEST_F(MatchStart, TheComputerPlaysItsTwentyCardDeckShuffled) {
    socket->Fire("joined ai room");
    EXPECT_TRUE(hub->isHost);
    EXPECT_EQ(hub->oponentPlayer.playerName, "Machine");
    EXPECT_TRUE(hub->oponentPlayer.isAI && hub->oponentPlayer.hasLoaded && hub->oponentPlayer.isReady);
    // Copies are sorted further down, so the check is that the shuffled deck holds the same cards
    // as the authored one, with nothing lost or doubled.
    std::vector<std::string> machine = hub->oponentPlayer.cards, expected = Matchmaking::MachineDeck();
    EXPECT_NE(machine, expected) << "shuffled";
    std::sort(machine.begin(), machine.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(machine, expected);
    EXPECT_EQ(hub->localPlayer.room, "Annmachine");
    // There is no second client to deal to, so the lists stay on this side.
    EXPECT_TRUE(socket->EmittedAs("send cards").empty());
    engine.RunFrames(6);
    EXPECT_EQ(engine.activeSceneName(), "OnlineMatch") << "the computer counts as loaded at once";
}

// Without the player's deck (its decks never loaded) the computer match ends at once with the error
// dialog instead of a match scene that waits for ever.
TEST_F(MatchStart, AComputerMatchWithoutThePlayersDeckEndsWithTheErrorDialog) {
    hub->localPlayer.cards.clear();
    socket->Fire("joined ai room");
    engine.RunFrames(6);
    EXPECT_EQ(engine.activeSceneName(), "MainMenuNew");
    ASSERT_FALSE(KyxAlertManager::Shown().empty());
    // The last dialog is the most recent one. The expected texts go through the same lookup as the
    // dialog's own, so the test does not depend on a translation.
    EXPECT_EQ(KyxAlertManager::Shown().back()->TitleShown(), Localized("loc_tlt_generalerror_discord"));
    EXPECT_EQ(KyxAlertManager::Shown().back()->DescriptionShown(), Localized("loc_txt_match_setuprefused"));
}

// A lesson joins the computer's room with the lesson's deck; its fixed decks are played as authored.
TEST_F(MatchStart, ALessonJoinsTheComputersRoomWithItsDecksUnshuffled) {
    auto* lessons = GameObject::Create("TutorialData")->AddComponent<TutorialData>();
    // The lesson names c-three once; the community cards passed along supply its number of copies.
    // The player's deck holds an empty id on purpose.
    ASSERT_TRUE(lessons->LoadFromText(R"({"lessons": [{"communityDeck": ["c-three"],
        "playerDeck": {"faction": "alphaguard", "cards": ["01-1-001", "", "01-1-002"]},
        "machineDeck": {"faction": "razorcorp", "cards": ["02-1-011", "02-1-002"]}}]})",
                                      hub->communityCards, "lessons.json"));
    // Each entry into matchmaking counts "Search Match" before the room request goes out, a
    // lesson's too; a refused one does not.
    std::vector<std::string> triggers;
    // Notes how many room requests had gone out when the hook ran. "after 0" therefore proves that
    // the search was counted before the request was sent.
    link->hooks.updateAchievement = [&](const std::string& trigger, int amount) {
        const size_t sent = socket->EmittedAs("player requestRoom").size();
        triggers.push_back(trigger + " " + std::to_string(amount) + " after " + std::to_string(sent));
    };
    // The text holds one lesson, at index 0, so index 1 is refused with neither a request nor a
    // count.
    EXPECT_FALSE(mm->StartLesson(1));
    EXPECT_TRUE(socket->EmittedAs("player requestRoom").empty());
    EXPECT_TRUE(triggers.empty());

    ASSERT_TRUE(mm->StartLesson(0));
    EXPECT_THAT(triggers, ::testing::ElementsAre("Search Match 1 after 0"));
    EXPECT_EQ(hub->tutorialNumber, 0);
    EXPECT_EQ(hub->currentMatch.type, TypeOfMatch::AI);
    ASSERT_EQ(socket->EmittedAs("player requestRoom").size(), 1u);
    const Json room = socket->EmittedAs("player requestRoom").front().args.at(0);
    EXPECT_EQ(room["roomType"], "ai");
    // The empty id is left out of the text that goes to the server, but it stays in the deck that
    // is played, as checked further down.
    EXPECT_EQ(room["cards"], "01-1-001/01-1-002");

    socket->Fire("joined ai room");
    // The three copies follow in their numbered order, which a shuffle would most likely have
    // broken. The id in front of them is not listed in the lesson.
    EXPECT_THAT(hub->communityDeck, ::testing::ElementsAre("99-1-0010", "c-three0", "c-three1", "c-three2"));
    EXPECT_THAT(hub->localPlayer.cards, ::testing::ElementsAre("01-1-001", "", "01-1-002"));
    EXPECT_THAT(hub->oponentPlayer.cards, ::testing::ElementsAre("02-1-011", "02-1-002"));
    EXPECT_EQ(hub->currentMatch.currentFaction, Factions::alphaguard);
}

TEST_F(MatchStart, ReadyAndStartingPlayerSignals) {
    GameManager* match = GameObject::Create("GameManager")->AddComponent<GameManager>();
    hub->oponentPlayer.playerName = "Bob";
    std::vector<std::string> opponentDeck = {"o0", "o1", "o2", "o3", "o4", "o5"};
    // Stands in for the match's own deck handling. Its result decides whether the opponent counts
    // as ready: false for a refused text leaves isReady unset.
    mm->redrawOpponentDeck = [&](const std::string& p) {
        return Matchmaking::ApplyOpponentRedraw(opponentDeck, p);
    };
    socket->Fire("Opponent is ready", Json::array({"9-0-0"}));
    EXPECT_FALSE(hub->oponentPlayer.isReady) << "positions outside the deck are dropped";
    // Cards o0 to o2 are taken out, which leaves o3, o4, o5. Then o0 goes to index 2, o1 to index
    // 0 and o2 to index 5, the end of the list, which gives the order checked below.
    socket->Fire("Opponent is ready", Json::array({"2-0-5"}));
    EXPECT_TRUE(hub->oponentPlayer.isReady);
    EXPECT_THAT(opponentDeck, ElementsAre("o1", "o3", "o4", "o0", "o5", "o2"));

    // The part after the first slash names the player who starts. Ann is the local player, so the
    // turn order stays; Bob is the opponent, so it is reversed.
    struct Case {
        const char* text;
        bool inverse;
    } cases[] = {{"x/Ann/y", false}, {"x/Bob", true}};
    for (const Case& c : cases) {
        // Set again for each case, so that the event itself has to end the waiting.
        hub->isWaitingForPlayer = true;
        socket->Fire("Already selected starting player", Json::array({c.text}));
        EXPECT_EQ(match->inverseTurnOrder, c.inverse) << c.text;
        EXPECT_FALSE(hub->isWaitingForPlayer);
    }
}

}  // namespace
}  // namespace kyx::test
