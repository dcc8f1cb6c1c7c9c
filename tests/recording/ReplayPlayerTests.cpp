// A replay player feeds its steps on the recorded timing, one at a time and only once the match's
// list is empty; a removal waits behind its play; a missing round stops the replay.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "src/recording/ReplayPlayer.h"
#include "tests/support/LogCapture.h"

namespace kyx {
namespace {

using K = RecordActionType;

// Builds a step of player 1 in round 1 that falls due when the player's turn clock reaches the
// given second.
RecordMatchAction Step(K action, int seconds) {
    RecordMatchAction step;
    step.playerTurn = 1;
    step.round = 1;
    step.action = action;
    step.timeToWait = seconds;
    return step;
}

// Runs a player without a match: carryOut notes the kind of each step and the turn clock at that
// moment instead of playing it, and onError collects the reasons for a stop.
class ReplayPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        player = GameObject::Create("Player1")->AddComponent<MatchRecorderDummyPlayer>();
        player->playerName = "Ann";
        player->carryOut = [this](const RecordMatchAction& step) {
            fed.emplace_back(step.action, player->turnTime);
        };
        player->onError = [this](const std::string& why) { errors.push_back(why); };
    }
    // The table is indexed by round minus one. Only round 1 gets a list; the other eight entries
    // stay without one, which the missing round test relies on. The steps are handed over before
    // the round is opened.
    void Round(std::vector<RecordMatchAction> steps) {
        ReplaySteps::Rounds rounds(9);
        rounds[0] = std::move(steps);
        player->GetActions(std::move(rounds));
        player->OnNewRound();
    }
    // One second of replay clock at a time, feeding at every tick.
    void RunSeconds(int seconds, bool pendingEmpty = true) {
        for (int t = 0; t < seconds * MatchRecorderDummyPlayer::kTicksPerSecond; ++t) {
            player->FixedUpdate();
            player->CustomUpdate(1, pendingEmpty);
        }
    }
    Engine engine{EngineOptions{}};
    MatchRecorderDummyPlayer* player = nullptr;
    std::vector<std::pair<K, int>> fed;
    std::vector<std::string> errors;
};

TEST_F(ReplayPlayerTest, StepsPlayAtTheirTimeAndADiscardWaitsBehindItsPlay) {
    // The discard is recorded at second 3, ahead of its play at 5, so the player has to change
    // their order.
    Round({Step(K::CommMove, 0), Step(K::FactDiscard, 3), Step(K::FactPlay, 5), Step(K::TurnEnd, 6)});
    RunSeconds(2, /*pendingEmpty=*/false);
    EXPECT_TRUE(fed.empty()) << "nothing while the match still runs actions";
    test::LogCapture log;
    RunSeconds(8);
    EXPECT_EQ(log.CountContaining("Player: Ann is playing Action: CommMove"), 1u) << "the kind by its name";
    // The clock ran on through the two blocked seconds, so the move due at 0 is fed at 2. The
    // discard due at 3 is held until the play at 5 and follows it within the same second; the turn
    // end keeps its 6.
    EXPECT_EQ(fed, (std::vector<std::pair<K, int>>{
                       {K::CommMove, 2}, {K::FactPlay, 5}, {K::FactDiscard, 5}, {K::TurnEnd, 6}}));
    EXPECT_TRUE(player->waitForEndOfRound);
    EXPECT_FALSE(player->onTurn);
    EXPECT_TRUE(errors.empty());
}

// The second move is recorded 19 seconds after the first. The wait is cut to six, so it comes at 1
// + 6 = 7, and the clock then jumps to 20, from where the turn end at 30 is timed.
TEST_F(ReplayPlayerTest, AComputersStepComesAtTheLatestSixSecondsAfterThePreviousOne) {
    player->matchType = TypeOfMatch::AI;
    Round({Step(K::CommMove, 1), Step(K::CommMove, 20), Step(K::TurnEnd, 30)});
    RunSeconds(7);
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[1].first, K::CommMove);
    EXPECT_EQ(fed[1].second, 7) << "one second, then six";
    EXPECT_EQ(player->turnTime, 20) << "the clock takes the step's recorded time";
}

TEST_F(ReplayPlayerTest, ARoundWithoutStepsOrOutsideTheTableStopsTheReplay) {
    // Round 2 is in the table but has no list; 0 and 99 fall outside its nine entries.
    for (int round : {2, 0, 99}) {
        errors.clear();
        Round({Step(K::CommMove, 0)});
        test::LogCapture log;
        player->CustomUpdate(round, true);
        EXPECT_EQ(errors.size(), 1u) << round;
        EXPECT_EQ(log.CountContaining("Record Critical Error"), 1u) << round;
        EXPECT_TRUE(player->waitForEndOfRound);
        EXPECT_FALSE(player->onTurn);
        // Round 1 does have a step due at once, so only the stopped state keeps it from being fed.
        player->CustomUpdate(1, true);
        EXPECT_TRUE(fed.empty()) << "nothing more is fed";
    }
}

}  // namespace
}  // namespace kyx
