// Whole matches between two headless clients with the authored turn graphs and the real action
// families; both clients must agree exactly before every scripted move and at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/match/CardManager.h"
#include "src/match/GameManager.h"
#include "src/match/TurnControl.h"
#include "src/match/TurnGraphServices.h"
#include "tests/support/TestCards.h"
#include "tests/support/TwoClientMatch.h"

using kyx::test::MatchConfig;
using kyx::test::TwoClientMatch;

namespace {

// Counts strings, not occurrences: a string that holds the part twice adds one. The match is
// anywhere in the string, so the slashes in a pattern matter: "/CommDrag/" does not match a string
// with "/CommDragConsequence/".
long Count(const std::vector<std::string>& strings, const std::string& part) {
    return std::count_if(strings.begin(), strings.end(),
                         [&part](const std::string& w) { return w.find(part) != std::string::npos; });
}

// The scripted match is fully predictable, so scores, results and relayed messages are checked as
// exact numbers.
TEST(WholeMatch, EightRoundsOfScriptedPicksEndLevelWithTheSameResultOnBoth) {
    TwoClientMatch match(kyx::test::LevelMatchConfig());
    ASSERT_TRUE(match.PlayUntilFinished());
    EXPECT_GE(match.agreementChecks, 16) << "one check before every pick";
    EXPECT_EQ(match.host().game().gameResult, GameResults::Draw);
    EXPECT_EQ(match.guest().game().gameResult, GameResults::Draw);
    // Eight picks a side at 5 points each: 8 x 5 = 40. The other side reaches the same, hence the
    // draw.
    EXPECT_EQ(match.host().board().Player1Score(), 40);
    EXPECT_EQ(match.host().board().Player2Score(), 40);
    // The whole list is compared, so a result presented twice fails as well as a wrong one.
    EXPECT_EQ(match.host().turnHooks.presented, std::vector<std::string>{"Draw"});
    EXPECT_EQ(match.guest().turnHooks.presented, std::vector<std::string>{"Draw"});
    // Sixteen turn ends and picks, one overtime at the game-end round, one end of match.
    const auto& relayed = match.host().delivered;
    EXPECT_EQ(Count(relayed, "/EndTurnAction"), 16);
    EXPECT_EQ(Count(relayed, "/CommDrag/"), 16);
    EXPECT_EQ(Count(relayed, "/StartOvertimeAction/"), 1);
    EXPECT_EQ(Count(relayed, "/EndMatchAction/"), 1);
    // Comparing the full lists also checks the order, and makes the counts above hold for the
    // guest too.
    EXPECT_EQ(match.host().delivered, match.guest().delivered) << "one relay, one order";
}

TEST(WholeMatch, MovesByColourKeepBothBoardsEqualAndTheResultsMirrored) {
    MatchConfig config = kyx::test::WholeMatchConfig();
    config.communityDeck = kyx::test::HostLeadsDeck();
    TwoClientMatch match(config);
    ASSERT_TRUE(match.PlayUntilFinished());
    // Strictly more than sixteen: the picks alone would give sixteen, so the movements must have
    // added checks.
    EXPECT_GT(match.agreementChecks, 16) << "picks and movements were checked";
    const int local = match.host().board().Player1Score();
    const int opponent = match.host().board().Player2Score();
    // The result as one side sees it. The guest's call swaps the arguments: 30 to 25 gives the
    // host Victory and the guest Defeat, while equal scores give Draw on both.
    auto result = [](int mine, int theirs) {
        return mine > theirs ? GameResults::Victory : mine < theirs ? GameResults::Defeat : GameResults::Draw;
    };
    EXPECT_EQ(match.host().game().gameResult, result(local, opponent));
    EXPECT_EQ(match.guest().game().gameResult, result(opponent, local));
    // Without this the test could pass on a match in which no card was moved by another's effect.
    EXPECT_GT(Count(match.host().delivered, "/CommDragConsequence/"), 0);
}

TEST(WholeMatch, TurnOrderTimeOutReleasesTheWaitingClient) {
    TwoClientMatch match(kyx::test::LevelMatchConfig());
    // Set before the first tick, so the host never clicks and the match can go on only through the
    // time-out.
    match.clickTurnOrder = false;
    ASSERT_TRUE(match.RunUntil(kyx::test::MatchStep::FirstTurn, 5000));
    EXPECT_FALSE(match.guest().hub.IsWaitingForPlayer());
    EXPECT_NE(match.host().game().inverseTurnOrder, match.guest().game().inverseTurnOrder);
    // Each client counts the turn from its own side, so equal values would mean that both think
    // they start, or that both wait.
    EXPECT_NE(match.host().game().turn, match.guest().game().turn);
    ASSERT_TRUE(match.Settle());
    match.AssertAgree();
}

TEST(WholeMatch, GameEndOrderIsChosenOnOneClientAndHeldOnBoth) {
    TwoClientMatch match(kyx::test::LevelMatchConfig());
    match.StartMatch();
    // Both players hold a game-end interruption card, so the player on turn chooses the order.
    TurnGraphServices::Get().hasInterruptionCard = [](const std::string&, InterruptionMoment m, int) {
        return m == InterruptionMoment::GameEnd;
    };
    bool guestWaited = false;
    // One tick at a time, because the guest's wait is passing: it is over again by the end of the
    // match, where a single check would miss it.
    for (int tick = 0; tick < 200000 && !match.Finished(); ++tick) {
        match.PlayUntilFinished(1);
        const GameManager& guest = match.guest().game();
        // Once true it stays true. The game-end round is the one after the limit: round 9 when
        // eight are played.
        guestWaited =
            guestWaited || (guest.round == guest.RoundLimit() + 1 && match.guest().hub.IsWaitingForPlayer());
    }
    ASSERT_TRUE(match.Finished());
    match.AssertAgree("at the end");
    const auto& relayed = match.host().delivered;
    ASSERT_EQ(Count(relayed, "/SelectEOGOrderAction/Alice/gameManager/"), 1) << "the host was on turn";
    auto chosen = std::find_if(relayed.begin(), relayed.end(), [](const std::string& w) {
        return w.find("/SelectedEOGOrderAction/") != std::string::npos;
    });
    ASSERT_NE(chosen, relayed.end());
    // Either order is accepted; what counts is that the guest holds the one that was relayed.
    const bool aliceFirst = chosen->find("/SelectedEOGOrderAction/Alice/") != std::string::npos;
    EXPECT_TRUE(guestWaited) << "the other client waits for the chooser";
    EXPECT_FALSE(match.guest().hub.IsWaitingForPlayer());
    // Alice is the guest's opponent, so the guest's flag must be true exactly when Alice was
    // chosen to go first.
    EXPECT_EQ(match.guest().game().gameEndTurnControl->opponentInterruptTurn, aliceFirst);
    EXPECT_EQ(match.host().game().gameResult, GameResults::Draw);
    EXPECT_EQ(match.guest().game().gameResult, GameResults::Draw);
}

}  // namespace
