// The replay's pause holds the match's list behind a placeholder until the resume lets it go; a
// ranked replay's local timer stops with it; the speeds are the engine's time scale.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/recording/ReplayControls.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx {
namespace {

TEST(ReplayControls, APauseHoldsTheListUntilTheResumeAndARankedReplayStopsItsTimer) {
    for (TypeOfMatch kind : {TypeOfMatch::casual, TypeOfMatch::ranked}) {
        test::TwoClientMatch match(test::FactionMatchConfig());
        match.Tick();
        match.host().Activate();
        GameManager& gm = *GameManager::instance;
        LocalTimerManager& timer = *LocalTimerManager::instance;
        // The flag is lowered first, so the check after the pause sees only what PauseRecord did
        // to it.
        timer.IsTimerStopped = false;
        // Stored speed 3 stands for 2.0, so the pause has a scale other than 1 to drop and the
        // resume has one to bring back.
        ReplayControls controls(kind, 3);
        controls.Start();
        EXPECT_EQ(Time::timeScale(), 2.0);

        controls.PauseRecord();
        ASSERT_FALSE(gm.pendingActions.empty());
        EXPECT_EQ(gm.pendingActions.front()->TypeName(), "PauseRecordAction");
        EXPECT_EQ(controls.state, RecorderState::stop);
        EXPECT_EQ(Time::timeScale(), 1.0);
        EXPECT_EQ(timer.IsTimerStopped, kind == TypeOfMatch::ranked);
        // The list owns the placeholder, so this raw pointer is good only until the update after
        // the resume takes it out; it must not be used past that point.
        KyXAction* placeholder = gm.pendingActions.front().get();
        placeholder->CustomUpdate();
        placeholder->CustomUpdate();
        EXPECT_EQ(gm.pendingActions.front().get(), placeholder) << "held while paused";

        controls.ToggleRecord();
        EXPECT_EQ(controls.state, RecorderState::playing);
        EXPECT_EQ(Time::timeScale(), 2.0) << "back at the stored speed";
        EXPECT_FALSE(timer.IsTimerStopped);
        // The resume only marks the placeholder as free to go, so the count is taken after it and
        // drops by one at the next update. Sizes are compared because the match's own actions may
        // stand behind it.
        const size_t queued = gm.pendingActions.size();
        placeholder->CustomUpdate();
        EXPECT_EQ(gm.pendingActions.size(), queued - 1) << "it leaves at its next tick";

        // No placeholder at the head: a resume does nothing.
        controls.state = RecorderState::stop;
        controls.ResumeRecord();
        EXPECT_EQ(controls.state, RecorderState::stop);
        // The time scale is set through a static call and is not part of the controls, so it is
        // put back to 1 for the next pass and the next test.
        Time::SetTimeScale(1);
    }
}

// Stored speed 1 is 1.0 and has a single slower step, 0.75. The refused second decrease must leave
// the position alone, or one increase would not lead back to 1.0.
TEST(ReplayControls, SpeedsSetTheTimeScale) {
    Engine engine{EngineOptions{}};
    ReplayControls controls(TypeOfMatch::casual, 1);
    controls.Start();
    EXPECT_TRUE(controls.DecreaseVelocity());
    EXPECT_EQ(Time::timeScale(), 0.75);
    EXPECT_FALSE(controls.DecreaseVelocity());
    EXPECT_TRUE(controls.IncreaseVelocity());
    EXPECT_EQ(Time::timeScale(), 1.0);
    Time::SetTimeScale(1);
}

}  // namespace
}  // namespace kyx
