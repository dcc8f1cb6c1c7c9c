// Whole matches against the computer on one headless client: the scripted player plays the
// local side, the computer player the other, every move through the loopback relay.
#include <gtest/gtest.h>

#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/support/ComputerMatch.h"

using namespace kyx::test;

TEST(ComputerMatch, TheComputerPlaysEightRoundsToAResult) {
    ComputerMatch match(ComputerMatchConfig());
    ASSERT_TRUE(match.PlayUntilFinished()) << match.BoardSnapshot();
    EXPECT_GT(match.ComputerMoves(), 8) << "a starting card at least every computer turn";
    EXPECT_EQ(match.game().round, match.game().RoundLimit() + 2) << "the game-end round is over";
}
