/*
 * Drives the end of a match on one client and checks what is decided, shown and reported. The
 * fixture tests start from a real match at its first turn, set rounds and scores by hand, and then
 * either update an action alone through Run or hand relayed strings to the dispatcher. Run
 * bypasses the relay and the rest of the match, so tests that need a string sent or echoed use the
 * harness's own ticks. Outcomes are read from the game state, the recording hooks and the captured
 * log. The last test sets up its own match against the computer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnControl.h"
#include "tests/support/RecordingHooks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::MatchStep;
using kyx::test::OpponentKind;
using kyx::test::RecordingTurnHooks;

namespace {

class EndMatchTest : public ::testing::Test {
  protected:
    void SetUp() override { Begin(MatchConfig{}); }
    // The hooks go in before the match runs. The log capture starts after the first turn is
    // reached, so messages from the start of the match do not enter the error and warning counts.
    void Begin(MatchConfig config) {
        match = std::make_unique<MatchHarness>(config);
        match->client().installedTurnHooks = &hooks;
        ASSERT_TRUE(match->RunUntil(MatchStep::FirstTurn));
        match->relay().dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
        log = std::make_unique<kyx::test::LogCapture>();
    }
    // The capture ends before the match goes. The hooks member is not reset here, so the match's
    // pointer to it stays good until the match is destroyed.
    void TearDown() override {
        log.reset();
        match.reset();
    }
    GameManager& gm() { return match->game(); }

    // The local side holds one card worth local, the opponent's side one worth opponent.
    void Scores(int local, int opponent) {
        CardManager& board = match->board();
        for (auto& row : board.cardsOnBoard) row.clear();
        auto place = [&board](int row, int value) {
            // Needs a card left in the deck. Cards cleared from the rows do not go back to it, so
            // each call of Scores uses up two more.
            CommunityCard* card = board.deckCards.back();
            board.deckCards.pop_back();
            card->properties.value = value;
            board.cardsOnBoard[static_cast<size_t>(row)].push_back(card);
        };
        place(1, local);
        place(5, opponent);
    }
    // Runs action alone at the head of the match queue until it leaves or ticks run out.
    void Run(const ActionPtr& action, int ticks) {
        // The caller's pointer keeps the action alive through the clear, so a second Run with the
        // same action carries on from the ticks it has already had.
        gm().pendingActions.clear();
        gm().pendingActions.push_back(action);
        // The front is looked up anew each time, because an action that leaves may have queued
        // another in its place, which then gets the remaining ticks.
        for (int i = 0; i < ticks && !gm().pendingActions.empty(); ++i)
            gm().pendingActions.front()->CustomUpdate();
    }

    RecordingTurnHooks hooks;
    std::unique_ptr<MatchHarness> match;
    std::unique_ptr<kyx::test::LogCapture> log;
    std::vector<std::string> Errors() const { return log->Texts(kyx::LogLevel::Error); }
};

TEST_F(EndMatchTest, AnEndBeforeTheGameEndRoundIsRefused) {
    // Queued early it would hold the head of the match's list for ever.
    auto endsQueued = [this] {
        return std::count_if(gm().pendingActions.begin(), gm().pendingActions.end(),
                             [](const ActionPtr& a) { return a->TypeName() == "EndMatchAction"; });
    };
    gm().pendingActions.clear();
    const std::string own = "Alice/EndMatchAction/gameManager/None";
    // Registers the string as one this client sent, so that handling it below counts as the echo
    // of its own request. Bob's string has no such request, and both are refused with one warning
    // each.
    match->hub().Echoes().Expect(own);
    MoveDispatcher::handleActions("Bob/EndMatchAction/gameManager/None");
    MoveDispatcher::handleActions(own);
    EXPECT_EQ(endsQueued(), 0);
    EXPECT_EQ(log->Count(kyx::LogLevel::Warning), 2u);
    EXPECT_FALSE(match->hub().IsWaitingForServer()) << "the refused echo still completes its request";

    // One past the limit is the first round in which an end is accepted; the same string from Bob
    // now queues its action.
    gm().realRound = gm().RoundLimit() + 1;
    MoveDispatcher::handleActions("Bob/EndMatchAction/gameManager/None");
    EXPECT_EQ(endsQueued(), 1);
}

TEST_F(EndMatchTest, ScoresDecideTheResultAndItsAchievements) {
    struct Case {
        int local, opponent;
        const char* result;
        std::vector<std::string> achievements;
    };
    // The multiples compare the winner's score with the loser's: 100 reaches 2 x 49 = 98 but not 3
    // x 49 = 147, and 5 against 0 reaches all three. A loser gets none of them, as 3 against 30
    // shows.
    const std::vector<Case> cases = {
        {100, 49, "Victory", {"Win By:100", "Win by two times the score:1"}},
        {10, 9, "Victory", {"Win by 1 point:1"}},
        {5,
         0,
         "Victory",
         {"Win by two times the score:1", "Win by three times the score:1", "Win by four times the score:1"}},
        {9, 10, "Defeat", {"Lose by 1 point:1"}},
        {3, 30, "Defeat", {}},
        {7, 7, "Draw", {"Tie game:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.local) + " against " + std::to_string(c.opponent));
        // Set again for every case, since a finished end leaves round at the limit plus 2.
        gm().round = gm().realRound = gm().RoundLimit() + 1;
        // Assigning a new value empties the records but keeps the object's address, so the match
        // still reports to it.
        hooks = RecordingTurnHooks{};
        std::vector<GameResults> ended;
        // OnEndGame is static and the listener refers to the local ended, so it has to be removed
        // before this case's scope closes.
        int id = GameManager::OnEndGame.Add([&ended](GameResults r) { ended.push_back(r); });
        Scores(c.local, c.opponent);
        auto end = std::make_shared<EndMatchAction>();
        Run(end, 51);
        EXPECT_TRUE(hooks.presented.empty()) << "the pause lasts 50 ticks";
        // The same action goes on from its 51st update, so the result appears on the 52nd and not
        // before.
        Run(end, 1);
        GameManager::OnEndGame.Remove(id);
        EXPECT_EQ(std::string(GameResultName(gm().gameResult)), c.result);
        EXPECT_EQ(gm().round, gm().RoundLimit() + 2);
        EXPECT_EQ(hooks.achievements, c.achievements);
        EXPECT_EQ(hooks.analytics, std::vector<std::string>{"CompletedPVPMatch"});
        EXPECT_EQ(hooks.presented, std::vector<std::string>{c.result});
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0], gm().gameResult);
        EXPECT_TRUE(gm().pendingActions.empty());
    }
}

TEST_F(EndMatchTest, BeforeTheGameEndRoundIsOverNothingIsDecidedOrReported) {
    // The action is queued directly, past the dispatcher's refusal, to test its own check: with
    // realRound still at the limit, 200 updates decide nothing.
    gm().realRound = gm().RoundLimit();
    Scores(20, 1);
    auto end = std::make_shared<EndMatchAction>();
    Run(end, 200);
    EXPECT_FALSE(end->decided);
    EXPECT_LT(gm().round, gm().RoundLimit() + 2);
    EXPECT_TRUE(hooks.presented.empty());
    EXPECT_TRUE(hooks.analytics.empty());
    ASSERT_EQ(gm().pendingActions.size(), 1u) << "it stays inert at the head";
}

TEST_F(EndMatchTest, LessonResultsSaveProgressExceptADraw) {
    hooks.lessonPlaying = true;
    for (auto [local, opponent, saved] :
         {std::tuple{5, 1, true}, std::tuple{1, 5, true}, std::tuple{3, 3, false}}) {
        gm().round = gm().realRound = gm().RoundLimit() + 1;
        // The lists are emptied one by one, because a fresh hooks object would also lose
        // lessonPlaying.
        hooks.calls.clear();
        hooks.analytics.clear();
        Scores(local, opponent);
        // 60 updates are more than the 52 that an end needs. A win and a loss both save, and the
        // end screen must be the last call, after any saving.
        Run(std::make_shared<EndMatchAction>(), 60);
        bool didSave = std::find(hooks.calls.begin(), hooks.calls.end(), "lesson saved") != hooks.calls.end();
        EXPECT_EQ(didSave, saved) << local << " against " << opponent;
        EXPECT_EQ(hooks.calls.back(), "lesson end screen");
        EXPECT_EQ(std::count(hooks.analytics.begin(), hooks.analytics.end(), "CompletedPVPMatch"), 0);
    }
}

TEST_F(EndMatchTest, TimeBankEndClearsTheQueueAndFinishesWithItsResult) {
    gm().pendingActions.push_back(std::make_shared<EndMatchAction>());
    // The constructor itself empties the match queue, before the action is queued or updated, so
    // the end pushed above is already gone on the next line.
    auto timeUp = std::make_shared<EndMatchTimeAction>(GameResults::TimeDefeat);
    EXPECT_TRUE(gm().pendingActions.empty());
    Run(timeUp, 60);
    EXPECT_EQ(gm().gameResult, GameResults::TimeDefeat);
    EXPECT_EQ(hooks.presented, std::vector<std::string>{"TimeDefeat"});
    EXPECT_TRUE(hooks.achievements.empty());
}

TEST_F(EndMatchTest, TimeBankEndRefusesAResultThatIsNotATimeResult) {
    gm().pendingActions.push_back(std::make_shared<EndMatchAction>());
    // Victory is not a time result, so the constructor logs an error and leaves the queue alone.
    auto wrong = std::make_shared<EndMatchTimeAction>(GameResults::Victory);
    EXPECT_EQ(gm().pendingActions.size(), 1u) << "nothing is cleared";
    EXPECT_EQ(Errors(), std::vector<std::string>{"incorrect result: Victory"});
    // Running it all the same adds just one more error in 60 updates and must not finish the
    // match.
    Run(wrong, 60);
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_LT(gm().round, gm().RoundLimit() + 2);
    EXPECT_TRUE(hooks.presented.empty());
}

TEST_F(EndMatchTest, GameEndOrderChooserTimesOutToARandomOrderAndTellsTheOther) {
    gm().round = gm().RoundLimit() + 1;
    auto choose = std::make_shared<SelectEOGOrderAction>();
    Run(choose, SelectEOGOrderAction::kTicks);
    EXPECT_FALSE(choose->alreadySelected);
    ASSERT_EQ(gm().pendingActions.size(), 1u);
    // The update after kTicks is the one that times out: the chooser leaves and its request takes
    // its place in the queue, so the size stays 1.
    choose->CustomUpdate();
    EXPECT_TRUE(choose->alreadySelected);
    ASSERT_EQ(gm().pendingActions.size(), 1u);
    EXPECT_EQ(gm().pendingActions[0]->TypeName(), "SelectedEOGOrderRequest");
    // The request goes out and its echo sets the order on this client.
    const size_t before = match->SentStrings().size();
    // Ticks of the whole match are needed here, since the order is set by the echo that comes back
    // through the relay and not by the request itself.
    match->RunUntil([this] { return gm().pendingActions.empty(); }, 20);
    ASSERT_EQ(match->SentStrings().size(), before + 1);
    const std::string& sent = match->SentStrings().back();
    EXPECT_TRUE(sent == "Alice/SelectedEOGOrderAction/Alice/gameManager/None" ||
                sent == "Alice/SelectedEOGOrderAction/Bob/gameManager/None")
        << sent;
    // The order is random, so the flag is checked against the name that was sent: true for Bob,
    // false for Alice.
    EXPECT_EQ(gm().gameEndTurnControl->opponentInterruptTurn, sent.find("/Bob/") != std::string::npos);
}

TEST_F(EndMatchTest, GameEndOrderRefusesANameOfNeitherPlayer) {
    auto choose = std::make_shared<SelectEOGOrderAction>();
    // One update lets the action begin before a name is given to it.
    Run(choose, 1);
    choose->SelectOrder("Mallory");
    EXPECT_FALSE(choose->alreadySelected);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Invalid name for who goes first at EOG."});
    // The refused name left the choice open, so a valid one is still accepted.
    choose->SelectOrder("Bob");
    EXPECT_TRUE(choose->alreadySelected);
}

TEST_F(EndMatchTest, TheOtherPlayersChoiceWaitsForThePlayerThenReleasesIt) {
    gm().round = gm().RoundLimit() + 1;
    gm().pendingActions.clear();
    match->relay().FeedOpponent("Bob/SelectEOGOrderAction/Bob/gameManager/None");
    match->Tick();
    EXPECT_TRUE(match->hub().IsWaitingForPlayer());
    EXPECT_TRUE(gm().pendingActions.empty()) << "the chooser's client alone opens the picker";
    // The second string carries the choice made: it ends the wait, and Bob's name sets the
    // opponent to go first.
    match->relay().FeedOpponent("Bob/SelectedEOGOrderAction/Bob/gameManager/None");
    match->RunTicks(3);
    EXPECT_FALSE(match->hub().IsWaitingForPlayer());
    EXPECT_TRUE(gm().gameEndTurnControl->opponentInterruptTurn);
}

TEST(EndMatchComputer, ComputerAlwaysLetsThePlayerGoFirstWithoutSending) {
    RecordingTurnHooks hooks;
    MatchConfig config;
    config.opponent = OpponentKind::Computer;
    MatchHarness match(config);
    match.client().installedTurnHooks = &hooks;
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    GameManager& gm = match.game();
    gm.pendingActions.clear();
    // Starts at the opposite of the expected value, so that false at the end shows the request did
    // set it.
    gm.gameEndTurnControl->opponentInterruptTurn = true;
    const size_t before = match.SentStrings().size();
    gm.pendingActions.push_back(std::make_shared<SelectEOGOrderRequest>("Machine"));
    match.RunUntil([&] { return gm.pendingActions.empty(); }, 10);
    EXPECT_EQ(match.SentStrings().size(), before);
    EXPECT_FALSE(gm.gameEndTurnControl->opponentInterruptTurn);
}

}  // namespace
