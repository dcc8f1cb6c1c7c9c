// The interruption exchange when the interrupter holds nothing to play.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/InterruptionActions.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "tests/support/TestCards.h"
#include "tests/support/TwoClientMatch.h"

namespace {

using kyx::test::MatchConfig;
using kyx::test::MatchStep;
using kyx::test::TwoClientMatch;

TEST(InterruptionExchange, AnInterrupterWithNothingToPlaySendsTheSkipSoTheOtherClientGoesOn) {
    MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::Turn;
    config.turnGraphs = false;
    config.communityDeck = kyx::test::HostLeadsDeck();
    TwoClientMatch match(config);
    match.StartMatch();
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    // A client's game counts its own turn as 1, so the host is the side whose turn end is asked
    // about.
    ASSERT_EQ(match.host().game().turn, 1);
    // The host's graph asks the guest, who holds no interruption card, at the turn end.
    match.Queue(match.host(),
                std::make_shared<RFXInterruptionRequest>(match.guest().name(), InterruptionMoment::TurnEnd));
    // The host has to be seen waiting first. Without this, the later check that it no longer waits
    // would also pass for a request that never ran.
    ASSERT_TRUE(match.RunUntil([&] { return match.host().installedHub->IsWaitingForPlayer(); }, 200));
    ASSERT_TRUE(match.Settle());
    const auto& sent = match.guest().hub.sent;
    // Exactly one skip may go out, so a repeated answer fails the test just as a missing one does.
    EXPECT_EQ(std::count(sent.begin(), sent.end(),
                         "Bob/ActivatedIRFXAction/null/null/Opponent/gameManager/None/TurnEnd"),
              1);
    EXPECT_FALSE(match.host().installedHub->IsWaitingForPlayer()) << "the host is released";
    EXPECT_TRUE(match.host().game().pendingActions.empty());
    // The skip is recorded from the asker's point of view: the host notes that its opponent
    // passed, while the guest, which did the passing, keeps its own entry clear.
    EXPECT_TRUE(match.host().game().turnControl->opponentSkippedInterrupt[4]);
    EXPECT_FALSE(match.guest().game().turnControl->opponentSkippedInterrupt[4]);
    match.AssertAgree();
}

}  // namespace
