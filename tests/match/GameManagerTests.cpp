/*
 * Runs whole matches through the harness and checks how one begins and ends. The start follows a
 * fixed path: both players draw a leader card, the higher card picks the turn order, the drawn
 * cards go to the afterlife and three cards fill the neutral row. Host and guest each compute this
 * for themselves, so several tests compare the two views. The remaining tests check what
 * FinishGame leaves behind and reports, and which action counts as the current one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TwoClientMatch.h"
#include "tests/support/TestCards.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::MatchStep;
using kyx::test::OpponentKind;

namespace {

// Keeps the order of the cards, so comparing the result also checks the order in which they died.
std::vector<std::string> Ids(const std::vector<CommunityCard*>& cards) {
    std::vector<std::string> ids;
    for (auto* c : cards) ids.push_back(c->cardID);
    return ids;
}

}  // namespace

TEST(StartOfMatch, SameSeedGivesTheSameBoard) {
    auto boardOf = [](uint64_t seed) {
        MatchConfig config;
        config.seed = seed;
        MatchHarness match(config);
        EXPECT_TRUE(match.RunUntil(MatchStep::FirstTurn));
        return match.BoardSnapshot();
    };
    const std::string first = boardOf(42);
    EXPECT_EQ(first, boardOf(42));
    // A different seed has to give another board; without this check a constant snapshot would
    // pass.
    EXPECT_NE(first, boardOf(43));
}

TEST(StartOfMatch, HostWinsTheLeaderDrawPicksAndStarts) {
    MatchConfig config;
    // The host draws the first card and the opponent the second, so 16 beats 1 and the host
    // becomes leader 1.
    config.communityDeck = kyx::test::DeckStartingWith({kyx::test::CardId(16), kyx::test::CardId(1)});
    MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    GameManager& gm = match.game();
    CardManager& board = match.board();
    EXPECT_EQ(gm.leader, 1);
    EXPECT_EQ(gm.turn, 1);
    EXPECT_FALSE(gm.inverseTurnOrder);
    EXPECT_EQ(Ids(board.afterlifeCards),
              (std::vector<std::string>{kyx::test::CardId(16), kyx::test::CardId(1)}));
    EXPECT_EQ(board.cardsOnBoard[3].size(), 3u);
    EXPECT_EQ(board.commLeftCards.size() + board.commRightCards.size(), 3u);
    // The pick is the one string sent; the leader draw itself needs no message, because both
    // clients work it out from the deck.
    EXPECT_EQ(match.SentStrings(), (std::vector<std::string>{"Alice/SelectedTurnOrderAction/Alice"}));
    EXPECT_FALSE(match.hub().IsWaitingForServer());
    EXPECT_EQ(match.events().Count("StartMatch"), 1u);
    EXPECT_EQ(match.events().Count("KillCommCard local=0"), 2u);
}

TEST(StartOfMatch, GuestSwapsTheTopCardsSoBothSeeTheSameLeaderCards) {
    // The same deck on the guest: it draws the second card for itself and loses.
    MatchConfig config;
    config.host = false;
    config.opponent = OpponentKind::Computer;
    config.communityDeck = kyx::test::DeckStartingWith({kyx::test::CardId(16), kyx::test::CardId(1)});
    MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    GameManager& gm = match.game();
    // Each client counts itself as player 1, so for the guest a winning host is leader 2.
    EXPECT_EQ(gm.leader, 2);
    EXPECT_TRUE(gm.inverseTurnOrder);  // the computer chose to start
    EXPECT_EQ(gm.turn, 2);
    // The host's card (16) dies first on both clients.
    EXPECT_EQ(Ids(match.board().afterlifeCards),
              (std::vector<std::string>{kyx::test::CardId(16), kyx::test::CardId(1)}));
    // The computer made the pick, so this client has nothing to send.
    EXPECT_TRUE(match.SentStrings().empty());
}

TEST(StartOfMatch, ATieKillsBothAndDrawsAgainWithTheSameAfterlifeOnBothClients) {
    std::vector<std::string> afterlives[2];
    for (bool host : {true, false}) {
        MatchConfig config;
        config.host = host;
        config.opponent = OpponentKind::Computer;
        // The first pair ties and is killed, and the second pair, 16 against 1, decides. All four
        // cards end in the afterlife in deck order.
        config.communityDeck = kyx::test::DeckStartingWith(
            {kyx::test::CardId(5, 0), kyx::test::CardId(5, 1), kyx::test::CardId(16), kyx::test::CardId(1)});
        MatchHarness match(config);
        ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
        EXPECT_EQ(match.game().leader, host ? 1 : 2);
        // The bool is the index: 0 holds the guest's afterlife and 1 the host's.
        afterlives[host] = Ids(match.board().afterlifeCards);
    }
    EXPECT_EQ(afterlives[1], (std::vector<std::string>{kyx::test::CardId(5, 0), kyx::test::CardId(5, 1),
                                                       kyx::test::CardId(16), kyx::test::CardId(1)}));
    EXPECT_EQ(afterlives[0], afterlives[1]);
}

TEST(StartOfMatch, RunningOutOfCardsInTheLeaderDrawStillStartsTheMatch) {
    // Two equal cards only: the tie repeats with an empty deck.
    MatchConfig config;
    config.communityDeck = {kyx::test::CardId(5, 0), kyx::test::CardId(5, 1)};
    MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    EXPECT_EQ(match.game().leader, 1);  // the host chooses
    // The tie used up both cards, so none is left for the neutral row.
    EXPECT_TRUE(match.board().cardsOnBoard[3].empty());
}

// The automated test mode's player picks the order like a player: the choice goes out, so the
// other client, waiting for it, starts the same match at once (not after the pick's time-out).
TEST(StartOfMatch, TheAutomatedTestModesTurnOrderPickReachesTheOtherClient) {
    MatchConfig config = kyx::test::WholeMatchConfig();
    config.automatedTestMode = true;
    config.communityDeck = kyx::test::DeckStartingWith({kyx::test::CardId(16), kyx::test::CardId(1)});
    kyx::test::TwoClientMatch match(config);
    // The guest stays an ordinary client, and the match does not click for the host, so the start
    // depends on the automated pick being sent across.
    match.guest().hub.automatedTestMode = false;
    match.clickTurnOrder = false;
    match.StartMatch();
    auto pickOffered = [&] {
        const ActionList& list = match.host().game().pendingActions;
        // In process means that the pick has had its first tick, so the 100 ticks below are
        // counted from the offer and not from the start of the match.
        return !list.empty() && list.front()->IsTurnOrderPickAction() && list.front()->inProcess;
    };
    ASSERT_TRUE(match.RunUntil(pickOffered));
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn, 100)) << "well before the pick's own time-out";
    EXPECT_EQ(match.host().game().leader, 1);
    // Turn numbers are relative to each client: the same player is 1 on one side and 2 on the
    // other.
    EXPECT_NE(match.host().game().turn, match.guest().game().turn);
    EXPECT_EQ(match.host().game().inverseTurnOrder, !match.guest().game().inverseTurnOrder);
    match.AssertAgree("at the first turn");
}

namespace {

// Writes both end-of-match calls into one list, so their order and number can be checked together.
struct RecordingHooks : MatchHooks {
    std::vector<std::string> calls;
    bool RecorderIsRecording() const override { return true; }
    void RecorderEndMatch(GameResults result, const std::string& winner) override {
        calls.push_back(std::to_string(int(result)) + ":" + winner);
    }
    void PlayEndSting(GameResults result) override {
        calls.push_back("sting:" + std::to_string(int(result)));
    }
};

}  // namespace

TEST(FinishGame, EndsTheMatchAndNamesTheWinner) {
    const std::pair<GameResults, const char*> cases[] = {
        {GameResults::Victory, "Alice"},
        {GameResults::TimeVictory, "Alice"},
        {GameResults::SurrenderVictory, "Alice"},
        {GameResults::Draw, "None"},
        {GameResults::Defeat, "Bob"},
        {GameResults::TimeDefeat, "Bob"},
        {GameResults::SurrenderDefeat, "Bob"},
    };
    for (auto [result, winner] : cases) {
        // Declared before the match, so it is destroyed after it and the installed pointer stays
        // valid throughout.
        RecordingHooks hooks;
        MatchHarness match;
        match.client().installedMatchHooks = &hooks;
        ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
        match.game().FinishGame(result);
        // The round is moved two past the limit, which marks the match as over for code that looks
        // at the round.
        EXPECT_EQ(match.game().round, match.game().RoundLimit() + 2);
        EXPECT_TRUE(match.game().pendingActions.empty());
        ASSERT_FALSE(hooks.calls.empty());
        // The recorder is told inside FinishGame, before any further tick, so its entry comes
        // first. The sting follows, and two calls after three ticks show that it is not repeated.
        EXPECT_EQ(hooks.calls[0], std::to_string(int(result)) + ":" + winner);
        EXPECT_EQ(match.events().Count("EndMatch"), 1u);
        // The end sting plays once, on the first tick after the end.
        match.RunTicks(3);
        EXPECT_EQ(hooks.calls.size(), 2u);
    }
}

TEST(GetCurrentAction, AnswersTheHeadOfTheListThatHoldsTheTick) {
    MatchHarness match;
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    GameManager& gm = match.game();
    // An empty queue gives null, so callers have to check the answer.
    EXPECT_EQ(gm.GetCurrentAction("test"), nullptr);
    auto action = std::make_shared<KyXAction>();
    gm.pendingActions.push_back(action);
    EXPECT_EQ(gm.GetCurrentAction(), action.get());
}
