/*
 * Checks the turn actions tick by tick, and the choice of the turn order over the opening of a
 * match. The fixture plays up to the first turn; its tests then set turn, round or draws by hand
 * and either tick one action directly, so that the rest of the queue stands still, or let the
 * match loop run. The pick tests build their own match and run it from the start. The relay hands
 * strings to MoveDispatcher in both, and the recording hooks have to outlive the match that points
 * to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/actions/MoveDispatcher.h"
#include "src/actions/TimerOrderActions.h"
#include "src/actions/TurnActions.h"
#include "src/actions/TurnFactories.h"
#include "src/match/CardManager.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/KyXAction.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::MatchStep;
using kyx::test::RecordingTurnHooks;

namespace {

class TurnActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        match = std::make_unique<MatchHarness>(MatchConfig{});
        match->client().installedTurnHooks = &hooks;
        // A fatal failure here keeps the test body from running, so the tests can count on the
        // first turn having been reached.
        ASSERT_TRUE(match->RunUntil(MatchStep::FirstTurn));
        match->relay().dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
    }
    // The match goes before hooks, which its client points to.
    void TearDown() override { match.reset(); }
    GameManager& gm() { return match->game(); }
    // Puts action at the head of the match queue and ticks only it, ticks times.
    void Run(const ActionPtr& action, int ticks) {
        gm().pendingActions.insert(gm().pendingActions.begin(), action);
        // The caller's pointer keeps the action alive if it leaves the queue during the loop.
        for (int i = 0; i < ticks; ++i) action->CustomUpdate();
    }
    bool Queued(const KyXAction* action) {
        for (auto& a : gm().pendingActions)
            if (a.get() == action) return true;
        return false;
    }

    RecordingTurnHooks hooks;
    std::unique_ptr<MatchHarness> match;
};

TEST_F(TurnActionTest, EndOfTurnPassesTheTurnAndAdvancesTheRound) {
    struct Case {
        bool inverse;
        int turn, round;
        int newTurn, newRound;
        bool indicators;
    };
    // The round goes up when the second side has finished. That is turn 2 in the normal order and
    // turn 1 in the inverse one, so inverse with turn 1 in round 3 gives turn 2 in round 4.
    const Case cases[] = {
        {false, 1, 3, 2, 3, false},
        {false, 2, 3, 1, 4, false},
        {true, 1, 3, 2, 4, false},
        {true, 2, 3, 1, 3, false},
        // The last ordinary turn: the game-end round follows and the indicators move there.
        {false, 2, 8, 1, 9, true},
        {true, 1, 8, 2, 9, true},
    };
    for (const Case& c : cases) {
        gm().inverseTurnOrder = c.inverse;
        gm().turn = c.turn;
        gm().round = gm().realRound = c.round;
        gm().phase = 1;
        hooks.calls.clear();
        // The turn-end moment the last case entered ends at the loop's next tick, which this test
        // does not run.
        match->roundEffects().mode = RoundEffectMode::None;
        auto action = std::make_shared<EndTurnAction>();
        Run(action, 1);
        EXPECT_EQ(gm().turn, c.turn) << "the turn passes on the second tick";
        action->CustomUpdate();
        EXPECT_EQ(gm().turn, c.newTurn);
        EXPECT_EQ(gm().round, c.newRound);
        EXPECT_EQ(gm().realRound, c.newRound);
        EXPECT_EQ(gm().phase, 0);
        // The calls are cleared for each case, so this is true only if moving the indicators was
        // the first call of this very case.
        EXPECT_EQ(!hooks.calls.empty() && hooks.calls[0] == "indicators", c.indicators);
        EXPECT_FALSE(Queued(action.get()));
    }
}

// In the normal order, turn 1 of round 8 would pass to turn 2 of the same round. With an odd
// number of rounds that second half is left out, so the round goes to 9 and the turn stays at 1.
TEST_F(TurnActionTest, LessonWithOddRoundsEndsTheLastRoundAfterOneTurn) {
    hooks.lessonPlaying = true;
    hooks.evenRounds = false;
    gm().inverseTurnOrder = false;
    gm().turn = 1;
    gm().round = 8;
    auto action = std::make_shared<EndTurnAction>();
    Run(action, 2);
    EXPECT_EQ(gm().turn, 1);
    EXPECT_EQ(gm().round, 9);
}

TEST_F(TurnActionTest, EndTurnRaisesTheEventForTheSideThatEnded) {
    std::vector<bool> seen;
    // OnEndTurn is a static member and the handler refers to a local vector, so the handler has to
    // be removed before the test returns.
    int id = GameManager::OnEndTurn.Add([&seen](bool yours) { seen.push_back(yours); });
    for (int turn : {1, 2}) {
        gm().turn = turn;
        Run(std::make_shared<EndTurnAction>(), 2);
    }
    GameManager::OnEndTurn.Remove(id);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(TurnActionTest, OvertimeHoldsTheHeadEightyOneTicksAndOnlyFromTheMatchQueue) {
    gm().turn = 1;
    // Emptied first, so that the orders collected below come from the overtime action alone.
    match->timers().timerActions.clear();
    auto overtime = std::make_shared<StartOvertimeAction>();
    Run(overtime, 80);
    EXPECT_TRUE(Queued(overtime.get()));
    overtime->CustomUpdate();
    EXPECT_FALSE(Queued(overtime.get()));
    // The turn owner stops both clocks, then puts them into overtime for good.
    std::vector<LocalTimerOrder> orders;
    // Other kinds of timer action are passed over. The queue's order is kept, so the comparison
    // also shows that the stop comes before the overtime.
    for (auto& a : match->timers().timerActions)
        if (auto* request = dynamic_cast<RequestLocalTimerOrder*>(a.get())) orders.push_back(request->order);
    EXPECT_EQ(orders, (std::vector<LocalTimerOrder>{LocalTimerOrder::StopTimer, LocalTimerOrder::Overtime}));
}

TEST_F(TurnActionTest, DelayHoldsTheHeadOneTickLongerThanItsDelay) {
    // The total is the delay, raised to at least 1, plus one tick: 3 takes 4 ticks, while 1, 0 and
    // -5 take 2.
    for (auto [delay, ticks] : {std::pair{3, 4}, std::pair{1, 2}, std::pair{0, 2}, std::pair{-5, 2}}) {
        auto wait = std::make_shared<DelayAction>(delay);
        Run(wait, ticks - 1);
        EXPECT_TRUE(Queued(wait.get())) << delay;
        wait->CustomUpdate();
        EXPECT_FALSE(Queued(wait.get())) << delay;
    }
}

TEST_F(TurnActionTest, OpponentsTurnAnnouncementRestoresItsLastDraw) {
    gm().turn = 2;
    gm().turnControl->draws2 = 0;
    Run(std::make_shared<PhaseStartUIAction>(0, false), 1);
    EXPECT_EQ(gm().turnControl->draws2, 1);
    gm().turnControl->draws2 = 0;
    Run(std::make_shared<PhaseStartUIAction>(3, false), 1);  // any other phase leaves the draws
    EXPECT_EQ(gm().turnControl->draws2, 0);
}

TEST_F(TurnActionTest, PhaseRequestRoundTripsThroughTheRelay) {
    gm().pendingActions.clear();
    // The request is alone in the queue, so an empty queue means that it and whatever its echo
    // added have finished.
    gm().pendingActions.push_back(std::make_shared<PhaseStartUIRequest>(2));
    const size_t sentBefore = match->SentStrings().size();
    match->RunUntil([this] { return gm().pendingActions.empty(); }, 10);
    ASSERT_EQ(match->SentStrings().size(), sentBefore + 1);
    EXPECT_EQ(match->SentStrings().back(), "Alice/PhaseStartUIAction/2");
    EXPECT_FALSE(match->hub().IsWaitingForServer());
}

TEST(TurnOrderPick, TimeOutSendsTheChoiceLikeAPick) {
    // The host wins the leader draw and nobody touches the picker.
    RecordingTurnHooks hooks;
    MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::None;
    // The first two cards settle the leader draw, so the deck fixes who gets the picker.
    config.communityDeck = kyx::test::DeckStartingWith({kyx::test::CardId(16), kyx::test::CardId(1)});
    MatchHarness match(config);
    match.client().installedTurnHooks = &hooks;
    match.relay().dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
    TurnMatchSteps steps;
    match.Start();
    match.game().steps = &steps;
    ASSERT_TRUE(match.RunUntil(MatchStep::LeaderDecided));
    ASSERT_TRUE(match.RunUntil([&] {
        return !match.game().pendingActions.empty() &&
               match.game().pendingActions.front()->IsTurnOrderPickAction();
    }));
    // Counted from the moment the picker reaches the head, to show that its full waiting time went
    // by before the match moved on.
    const int pickStarted = match.ticks();
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn, 3000));
    EXPECT_GE(match.ticks() - pickStarted, TurnOrderPickAction::kTicks);
    ASSERT_EQ(match.SentStrings().size(), 1u);
    const std::string& sent = match.SentStrings()[0];
    // The timed-out choice may name either player. Alice sends it, so naming Bob means the inverse
    // order, and the match opens on turn 2 instead of 1.
    EXPECT_TRUE(sent == "Alice/SelectedTurnOrderAction/Alice" || sent == "Alice/SelectedTurnOrderAction/Bob")
        << sent;
    EXPECT_EQ(match.game().inverseTurnOrder, sent.ends_with("/Bob"));
    EXPECT_EQ(match.game().turn, match.game().inverseTurnOrder ? 2 : 1);
    EXPECT_FALSE(match.hub().IsWaitingForServer());
    EXPECT_NE(std::find(hooks.calls.begin(), hooks.calls.end(), "picker open"), hooks.calls.end());
}

TEST(TurnOrderPick, AChoiceThatArrivesBeforeTheWaitDoesNotHoldTheMatch) {
    // The guest loses the leader draw; the host's choice reaches it while its own initial draws
    // still run, before it would start waiting.
    RecordingTurnHooks hooks;
    MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::None;
    config.host = false;
    config.communityDeck = kyx::test::DeckStartingWith({kyx::test::CardId(16), kyx::test::CardId(1)});
    MatchHarness match(config);
    match.client().installedTurnHooks = &hooks;
    match.relay().dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
    TurnMatchSteps steps;
    // The delay of 20 keeps the queue busy, which leaves time to feed the choice in before the
    // guest gets to its wait.
    steps.initialDraw = [] { return std::make_shared<DelayAction>(20); };
    match.Start();
    match.game().steps = &steps;
    ASSERT_TRUE(
        match.RunUntil([&] { return match.game().phase >= 4 && !match.game().pendingActions.empty(); }));
    match.relay().FeedOpponent("Bob/SelectedTurnOrderAction/Bob");
    // Had the early choice been lost, the guest would go on waiting for it and miss the first turn
    // within the 500 ticks.
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn, 500));
    EXPECT_FALSE(match.hub().IsWaitingForPlayer());
    EXPECT_TRUE(match.game().inverseTurnOrder);
    EXPECT_EQ(match.game().turn, 2);
}

}  // namespace
