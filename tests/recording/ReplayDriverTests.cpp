// A record replayed in the match: two replay players feed the recorded steps on their recorded
// timing, and at every turn change the replayed board is the host's live board at that turn.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/account/PlayerData.h"
#include "src/match/GameManager.h"
#include "src/recording/MatchRecorder.h"
#include "src/recording/MatchRecorderManager.h"
#include "src/recording/ReplayDriver.h"
#include "src/recording/ReplayStepActions.h"
#include "tests/support/BoardText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReplayMatch.h"
#include "tests/support/TwoClientMatch.h"

namespace kyx {
namespace {

struct Family {
    const char* name;
    test::MatchConfig (*config)();
};

class ReplayOfAWholeMatch : public ::testing::TestWithParam<Family> {};

TEST_P(ReplayOfAWholeMatch, ReachesTheHostsBoardAtEveryTurn) {
    const test::MatchConfig config = GetParam().config();
    test::RecordedMatch live = test::PlayRecordedMatch(config);
    ASSERT_TRUE(live.finished);
    ASSERT_TRUE(live.record);
    test::LogCapture log;
    test::ReplayClient replay(*live.record, config);
    ASSERT_TRUE(replay.RunToEnd()) << replay.State();
    ASSERT_FALSE(replay.driver()->failed());
    // The live match's own complaints repeat in the replay; none may be the replay's.
    EXPECT_EQ(log.CountContaining("Replay step"), 0u);
    EXPECT_GE(live.turnBoards.size(), 16u) << "eight rounds of two turns";
    ASSERT_EQ(replay.turnBoards.size(), live.turnBoards.size());
    for (size_t i = 0; i < live.turnBoards.size(); ++i)
        ASSERT_EQ(replay.turnBoards[i], live.turnBoards[i]) << "turn change " << i;
    EXPECT_EQ(replay.game().gameResult, live.record->endReason);
    Time::SetTimeScale(1);
}

// A recorded text goes into a move string as one field: one holding the separator is refused before
// anything is sent.
TEST(ReplayStep, RecordedTextsHoldingTheMoveSeparatorAreRefused) {
    RecordMatchAction onTop;
    onTop.playerTurn = 1;
    onTop.action = RecordActionType::FactOnTop;
    onTop.factionCardData.emplace();
    onTop.factionCardData->cardID = "Shell/Game";
    RecordMatchAction timer;
    timer.playerTurn = 1;
    timer.action = RecordActionType::TimerAction;
    timer.timerOrder = LocalTimerOrder::Sync;
    timer.timerData = "12/0/3";
    for (const RecordMatchAction& step : {onTop, timer}) {
        std::string why;
        test::LogCapture log;
        EXPECT_FALSE(CarryOutReplayStep(step, "Ann", &why)) << RecordActionName(step.action);
        EXPECT_NE(why.find("\"/\""), std::string::npos) << why;
        EXPECT_EQ(log.CountContaining("/"), 0u) << "nothing went to the dispatcher";
    }
}

// The settings panel's stop, pressed while the replay is paused in round 3: the match ends at once
// on the board it had, the controls go and nothing more is fed.
TEST(ReplayStop, EndsTheMatchAtOnceEvenWhilePaused) {
    const test::MatchConfig config = test::FactionMatchConfig();
    test::RecordedMatch live = test::PlayRecordedMatch(config);
    ASSERT_TRUE(live.record);
    test::ReplayClient replay(*live.record, config);
    ASSERT_TRUE(replay.RunUntil([&] { return replay.game().round == 3; })) << replay.State();
    ReplayDriver& driver = *replay.driver();
    driver.PauseRecord();
    replay.RunUntil([] { return false; }, 100);
    const std::string atStop = test::PrintBoard(replay.client().board());
    bool hidden = false;
    driver.screen.hideControls = [&] { hidden = true; };
    driver.StopReplay();
    EXPECT_TRUE(hidden);
    ASSERT_TRUE(replay.RunToEnd(500)) << replay.State();
    EXPECT_EQ(replay.game().round, replay.game().RoundLimit() + 2);
    EXPECT_EQ(driver.state(), RecorderState::stop);
    EXPECT_EQ(test::PrintBoard(replay.client().board()), atStop) << "nothing was played after the stop";
    EXPECT_FALSE(driver.failed());
    Time::SetTimeScale(1);
}

// A jump back restarts the replay and waits for it to run; the player leaves that replay and
// later opens another: the old wait has ended and does not stop the new replay at its round.
TEST(ReplayRestart, ItsWaitEndsWhenThePlayerLeavesTheReplay) {
    const test::MatchConfig config = test::FactionMatchConfig();
    test::RecordedMatch live = test::PlayRecordedMatch(config);
    ASSERT_TRUE(live.record);
    Engine engine{EngineOptions{}};
    for (const char* scene : {"OnlineMatch", "MainMenuNew"}) engine.RegisterScene(scene, [](Scene&) {});
    auto persistent = [](const char* name) {
        GameObject* object = GameObject::Create(name);
        GameObject::DontDestroyOnLoad(object);
        return object;
    };
    persistent("PlayerData")->AddComponent<PlayerData>()->localPlayer.playerName = "Viewer";
    MatchRecorder* store = persistent("MatchRecorder")->AddComponent<MatchRecorder>();
    store->PlayRecord(*live.record);
    engine.RunFrames(2);
    store->RestartRecordAndPlayRound(3);
    engine.RunFrames(2);
    store->ReturnToMainMenu();
    engine.RunFrames(2);

    store->PlayRecord(*live.record);
    engine.RunFrames(2);
    test::ReplayClient replay(*live.record, config);
    ASSERT_TRUE(replay.RunUntil([&] { return replay.game().round == 4; })) << replay.State();
    EXPECT_EQ(replay.driver()->state(), RecorderState::playing);
    EXPECT_FALSE(replay.driver()->jumping());
    Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(CardFamilies, ReplayOfAWholeMatch,
                         ::testing::Values(Family{"Movement", test::FactionMatchConfig},
                                           Family{"Kills", test::KillCardsMatchConfig},
                                           Family{"MovesSwapsValues", test::MoveSwapCardsMatchConfig},
                                           Family{"Hands", test::HandCardsMatchConfig},
                                           Family{"ReviveDraw", test::ReviveDrawCardsMatchConfig},
                                           Family{"RoundEffects", test::RoundEffectsMatchConfig},
                                           Family{"Interruptions", test::InterruptionMatchConfig},
                                           Family{"Traps", test::TrapsMatchConfig},
                                           Family{"LastingEffects", test::LastingEffectsMatchConfig}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kyx
