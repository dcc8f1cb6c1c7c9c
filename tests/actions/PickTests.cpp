#include <gtest/gtest.h>

#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/support/MatchHarness.h"

namespace {

// The turn's starting card is picked from the neutral row among cards neither protected nor
// frozen; with none left the pick must not hold the match.
TEST(StartingCardPick, WithNoCandidateIsSkipped) {
    kyx::test::MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::None;
    kyx::test::MatchHarness match(config);
    match.Start();
    auto& board = match.board();
    match.RunUntil(kyx::test::MatchStep::DeckFilled, 10);
    // Two cards in the neutral row, one protected and one frozen.
    CommunityCard* a = board.DrawCommunity(false, 3, "null", false);
    CommunityCard* b = board.DrawCommunity(false, 3, "null", false);
    ASSERT_TRUE(a && b);
    a->statusManager.Add<ProtectedStatus>(nullptr);
    b->statusManager.Add<FrozenStatus>(nullptr);
    a->statusManager.UpdateStatus();
    b->statusManager.UpdateStatus();
    auto none = board.GetBoardCards({}, {}, std::vector<int>{3}, false, false);
    ASSERT_TRUE(none.empty());
    match.game().pendingActions.clear();
    match.game().pendingActions.push_back(std::make_shared<CommDrag>(none));
    match.game().round = 1;
    match.game().turn = 1;
    match.Tick();
    EXPECT_TRUE(match.game().pendingActions.empty());
    EXPECT_TRUE(match.SentStrings().empty()) << "nothing was picked, nothing is sent";
}

}  // namespace
