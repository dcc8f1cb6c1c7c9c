// The match clocks: both clients count the same clocks from the same orders, a bank that runs
// out ends the match on time the same way on both, and the orders' receiver rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "src/actions/MoveDispatcher.h"
#include "src/actions/TimerOrderActions.h"
#include "src/match/FactionHooks.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/TimerManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/ScriptedPlayer.h"
#include "tests/support/TwoClientMatch.h"

using kyx::test::MatchClient;
using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::MatchStep;
using kyx::test::TwoClientMatch;

namespace {

// A client's clocks in the host's view (the guest's own bank is the host's opponent's), to the
// second: the relay brings the guest's orders to the host a tick later than to the guest.
std::string Clocks(MatchClient& c, bool guest) {
    const LocalTimerManager& t = c.timers();
    int status = static_cast<int>(t.timerStatus);
    if (guest && (status == 1 || status == 2)) status = 3 - status;
    const int host = guest ? 1 : 0;
    return "round " + std::to_string(t.roundTime) + " banks " + std::to_string(t.bankTime[host]) + "/" +
           std::to_string(t.bankTime[1 - host]) + " status " + std::to_string(status) + " stopped " +
           std::to_string(t.IsTimerStopped) + " overtime " + std::to_string(t.inOverTime) + " shown " +
           t.roundFace.label + " " +
           (guest ? t.oppBankFace.label + "/" + t.selfBankFace.label
                  : t.selfBankFace.label + "/" + t.oppBankFace.label);
}

// The states a client's clocks went through, each once, in order.
struct ClockHistory {
    std::vector<std::string> states;
    void Note(const std::string& now) {
        if (states.empty() || states.back() != now) states.push_back(now);
    }
};

long Count(const std::vector<std::string>& wires, const std::string& part) {
    return std::count_if(wires.begin(), wires.end(),
                         [&part](const std::string& w) { return w.find(part) != std::string::npos; });
}

// The scripted players play, except that the guest stops moving from the given round on.
bool PlayWithIdleGuest(TwoClientMatch& match, int idleFromRound, ClockHistory& host, ClockHistory& guest) {
    return match.RunUntil(
        [&] {
            for (MatchClient* c : {&match.host(), &match.guest()}) {
                if (c == &match.guest() && c->game().round >= idleFromRound) continue;
                kyx::test::ScriptedMove move;
                match.With(*c, [&] { move = kyx::test::NextScriptedMove(*c); });
                if (!move || !match.AtRest()) continue;
                match.AssertAgree("before " + c->name() + "'s " + move.Describe());
                match.With(*c, [&] { kyx::test::MakeScriptedMove(*c, move); });
            }
            host.Note(Clocks(match.host(), false));
            guest.Note(Clocks(match.guest(), true));
            return match.Finished();
        },
        200000);
}

TEST(Clocks, AnIdlePlayersBankRunsOutAndBothClientsEndTheMatchOnTime) {
    TwoClientMatch match(kyx::test::LevelMatchConfig());
    ClockHistory host, guest;
    ASSERT_TRUE(PlayWithIdleGuest(match, 2, host, guest));
    // Both clients' clocks went through the same seconds, banks and states in the same order.
    EXPECT_GT(host.states.size(), 120u);
    EXPECT_EQ(host.states, guest.states);

    EXPECT_EQ(match.host().game().gameResult, GameResults::TimeVictory);
    EXPECT_EQ(match.guest().game().gameResult, GameResults::TimeDefeat);
    EXPECT_EQ(match.host().turnHooks.presented, std::vector<std::string>{"TimeVictory"});
    EXPECT_EQ(match.guest().turnHooks.presented, std::vector<std::string>{"TimeDefeat"});
    match.AssertAgree("at the end of the match");
    EXPECT_EQ(match.host().delivered, match.guest().delivered);

    const auto& seen = match.host().delivered;
    // Every turn started and stopped its clock; the idle turn's clock ran out into the bank,
    // whose end went out once; the turn owner heard the 15-second warning's text go out once.
    EXPECT_GE(Count(seen, "/LocalTimerOrder/0/"), 3);
    EXPECT_EQ(Count(seen, "/LocalTimerOrder/0/"), Count(seen, "/EndTurnAction") + 1);
    EXPECT_EQ(Count(seen, "/LocalTimerOrder/1/"), Count(seen, "/EndTurnAction"));
    EXPECT_EQ(Count(seen, "Bob/LocalTimerOrder/3/False/"), 1);
    EXPECT_EQ(Count(seen, "Bob/LocalTimerOrder/4/1/"), 1);
    EXPECT_EQ(Count(seen, "Bob/InGameMessage/loc_txt_match_message_outtime"), 1);
    EXPECT_EQ(Count(seen, "/InGameMessage/"), 1);
    EXPECT_EQ(Count(seen, "/LocalTimerOrder/9/"), 0) << "clocks in step need no resynchronisation";
    EXPECT_EQ(match.host().timers().bankTime, (std::array<int, 2>{60, 0}));
    EXPECT_EQ(match.guest().timers().bankTime, (std::array<int, 2>{0, 60}));
}

// One client on the opponent's turn, its own strings echoed by the loopback relay.
class ClockOrders : public ::testing::Test {
  protected:
    void SetUp() override {
        config.steps = kyx::test::MatchStepsKind::None;
        Make();
    }
    void Make() {
        match = std::make_unique<MatchHarness>(config);
        match->client().installedMatchHooks = &hooks;
        match->UseMoveDispatcher();
        match->Start();
        match->Tick();
        game().round = 1;
        game().turn = 2;
    }
    GameManager& game() { return match->game(); }
    LocalTimerManager& timers() { return match->timers(); }
    void Feed(const std::string& wire) {
        match->relay().FeedOpponent(wire);
        match->Tick(3);
    }
    long Sent(const std::string& part) { return Count(match->SentStrings(), part); }

    struct Hooks : MatchHooks {
        std::vector<std::string> dialogs, messages;
        void ShowTimerDesyncDialog(const std::string& text) override { dialogs.push_back(text); }
        void ShowLocalMessage(const std::string& text) override { messages.push_back(text); }
    } hooks;
    MatchConfig config;
    std::unique_ptr<MatchHarness> match;
};

TEST_F(ClockOrders, ABankOutEndsTheMatchOnlyFromThePlayerOnTurn) {
    struct Case {
        const char* sender;
        int turn;
        const char* data;
        std::optional<GameResults> result;
    } cases[] = {
        {"Bob", 2, "1", GameResults::TimeVictory},  // the opponent's own bank ran out
        {"Bob", 2, "2", GameResults::TimeDefeat},   // it counted ours (a bubble ran out on us)
        {"Alice", 1, "2", GameResults::TimeVictory},
        {"Alice", 1, "1", GameResults::TimeDefeat},
        {"Bob", 1, "1", std::nullopt},  // not Bob's turn: his count ends nothing
        {"Alice", 2, "1", std::nullopt},
        {"Bob", 2, "7", std::nullopt},
        {"Bob", 2, "", std::nullopt},  // invalid data: the clocks are not even stopped
    };
    for (const Case& c : cases) {
        Make();
        game().turn = c.turn;
        timers().StartTimer();
        kyx::test::LogCapture log;
        Feed(std::string(c.sender) + "/LocalTimerOrder/4/" + c.data + "/ /False");
        match->Tick(60);
        const std::string where = std::string(c.sender) + " " + c.data + " on turn " + std::to_string(c.turn);
        if (c.result) {
            EXPECT_TRUE(match->Reached(MatchStep::Finished)) << where;
            EXPECT_EQ(game().gameResult, *c.result) << where;
        } else {
            EXPECT_FALSE(match->Reached(MatchStep::Finished)) << where;
        }
        const bool accepted =
            std::string(c.data) != "" && std::string(c.sender) == (c.turn == 1 ? "Alice" : "Bob");
        EXPECT_EQ(timers().IsTimerStopped, accepted) << where;
    }
}

TEST_F(ClockOrders, UnusableDataChangesNoClock) {
    timers().StartTimer();
    match->Tick(10);
    const int round = timers().roundTime, bank = timers().bankTime[1];
    kyx::test::LogCapture log;
    for (const char* wire : {"Bob/LocalTimerOrder/8/5/ /False", "Bob/LocalTimerOrder/8/5,x/ /False",
                             "Bob/LocalTimerOrder/12/ / /False", "Bob/LocalTimerOrder/10/x/ /False"})
        Feed(wire);
    EXPECT_EQ(timers().roundTime, round);
    EXPECT_EQ(timers().bankTime[1], bank);
    EXPECT_EQ(timers().timerStatus, TimerStatus::RoundTimer);
    EXPECT_TRUE(log.Contains("Sync Order Couldn't Execute... Reason: Invalid Data"));
    EXPECT_TRUE(log.Contains("Data: 5 - "));
    // A good sync from the turn owner sets both.
    Feed("Bob/LocalTimerOrder/8/22,41/ /False");
    EXPECT_EQ(timers().roundTime, 22);
    EXPECT_EQ(timers().bankTime[1], 41);
    EXPECT_EQ(timers().oppBankFace.label, "41");
}

TEST_F(ClockOrders, NothingCountsOrGoesOutAgainstTheComputerOrInAFriendMatch) {
    for (bool friendMatch : {false, true}) {
        config = {};
        config.steps = kyx::test::MatchStepsKind::None;
        if (friendMatch)
            config.matchType = TypeOfMatch::friendMatch;
        else
            config.opponent = kyx::test::OpponentKind::Computer, config.opponentName = "Machine";
        Make();
        LocalTimerManager::SendOrder(LocalTimerOrder::StartTimer);
        match->Tick(1);
        EXPECT_TRUE(timers().timerActions.empty()) << "the request left on its first tick";
        EXPECT_FALSE(match->hub().IsWaitingForServer());
        EXPECT_EQ(Sent("LocalTimerOrder"), 0);
        Feed(std::string(config.opponentName) + "/LocalTimerOrder/0// /False");
        timers().StartTimer();  // even a clock started by hand does not count
        match->Tick(200);
        EXPECT_EQ(timers().roundTime, timers().maxRoundTime);
    }
}

TEST_F(ClockOrders, TheOrderQueueRunsBeforeTheClocksCount) {
    // An order is carried out on its action's second tick, and the clock counts on that tick.
    Feed("Bob/LocalTimerOrder/0// /False");
    EXPECT_FALSE(timers().IsTimerStopped);
    EXPECT_EQ(timers().roundTime, timers().maxRoundTime);
    const int counted = LocalTimerManager::kTicksPerSecond - timers().ticksLeft;
    // Three ticks after the feed: delivered on the first, set up on the second, run on the third.
    EXPECT_EQ(counted, 1);
}

TEST_F(ClockOrders, TheTurnOwnerWarnsAtFifteenSecondsAndAsksForItsBankEverySecondUntilItStarts) {
    game().turn = 1;
    timers().StartTimer();
    match->Tick(45 * 50 - 1);
    EXPECT_TRUE(hooks.messages.empty());
    match->Tick(1);
    EXPECT_EQ(hooks.messages, std::vector<std::string>{"loc_txt_match_message_outtime"});
    EXPECT_EQ(Sent("Alice/InGameMessage/loc_txt_match_message_outtime"), 1);
    // A server that does not answer: the request for the bank goes out again each second.
    match->relay().paused = true;
    match->Tick(15 * 50 + 2 * 50 + 1);  // sent on the tick after each time-out
    EXPECT_EQ(Sent("Alice/LocalTimerOrder/3/False/"), 3);
    EXPECT_EQ(timers().roundFace.label, "0");
    match->relay().paused = false;
    match->Tick(60);
    EXPECT_EQ(timers().timerStatus, TimerStatus::SelfBankTimer);
    EXPECT_EQ(hooks.messages.size(), 1u);
}

TEST_F(ClockOrders, AMismatchResynchronisesFiveMoreTimesThenEndsTheMatchAsADraw) {
    match->roundEffects().lastTimerRoundEffects.emplace_back("Tollgate", "Alice", 12);
    match->roundEffects().lastTimerRoundEffects.emplace_back("Quarantine", "Bob", 40);
    timers().StartTimer();
    // The turn owner's status 1 is our 2: a match, nothing to do.
    timers().timerStatus = TimerStatus::OppBankTimer;
    Feed("Bob/LocalTimerOrder/10/1/ /False");
    EXPECT_EQ(Sent("/LocalTimerOrder/9/"), 0);
    EXPECT_TRUE(timers().onSync);

    Feed("Bob/LocalTimerOrder/10/0/ /False");
    match->Tick(1);
    EXPECT_EQ(timers().timerStatus, TimerStatus::RoundTimer);
    EXPECT_FALSE(timers().onSync);
    EXPECT_EQ(Sent("/LocalTimerOrder/9/"), 1);
    match->Tick(29 * 50 - 2);
    EXPECT_EQ(Sent("/LocalTimerOrder/9/"), 6);
    EXPECT_FALSE(match->Reached(MatchStep::Finished));
    match->Tick(60);
    EXPECT_TRUE(match->Reached(MatchStep::Finished));
    EXPECT_EQ(game().gameResult, GameResults::Draw);
    // The dialog names the round effects whose bubble clocks ran, in their order.
    EXPECT_EQ(hooks.dialogs,
              std::vector<std::string>{"6 Failed Attempts...\n Timer desynchronization with Host"
                                       "\nRound Effect: Tollgate - Owner: Alice - On Time: 12."
                                       "\nRound Effect: Quarantine - Owner: Bob - On Time: 40."});
}

TEST_F(ClockOrders, AnAnsweredResynchronisationStopsRetrying) {
    timers().StartTimer();
    Feed("Bob/LocalTimerOrder/10/1/ /False");  // the opponent counts its bank, we our round clock
    EXPECT_EQ(timers().timerStatus, TimerStatus::OppBankTimer);
    Feed("Bob/LocalTimerOrder/8/0,35/ /False");
    EXPECT_TRUE(timers().onSync);
    match->Tick(40 * 50);
    EXPECT_EQ(Sent("/LocalTimerOrder/9/"), 1);
    EXPECT_FALSE(match->Reached(MatchStep::Finished));
}

TEST_F(ClockOrders, TheBubbleShowsThirtyForFiveSecondsAndRunsOutAfterThirtyFour) {
    timers().StartTimer();
    Feed("Bob/LocalTimerOrder/5// /False");
    EXPECT_EQ(timers().bubbleStatus, BubbleTimerStatus::Counting);
    match->Tick(5 * 50 - 4);
    EXPECT_EQ(timers().bubbleFace.label, "30");
    match->Tick(50);
    EXPECT_EQ(timers().bubbleFace.label, "29");
    // Not our turn: we decide, and when our bubble runs out we ask for our own bank.
    match->Tick(29 * 50);
    EXPECT_EQ(Sent("Alice/LocalTimerOrder/3/True/"), 1);
    match->Tick(10);
    EXPECT_EQ(timers().bubbleStatus, BubbleTimerStatus::Finished);
    EXPECT_EQ(timers().timerStatus, TimerStatus::SelfBankTimer);

    struct Bubbles : FactionHooks {
        std::vector<std::string> hidden;
        void RequestHideFactionBubble(const std::string& id, const std::string& owner) override {
            hidden.push_back(id + " " + owner);
        }
    } bubbles;
    FactionHooks::Set(&bubbles);
    Feed("Bob/LocalTimerOrder/6/02-1-004,Bob/ /False");
    EXPECT_EQ(timers().bubbleStatus, BubbleTimerStatus::Stopped);
    Feed("Bob/LocalTimerOrder/6/02-1-004,Bob/ /False");  // stopped already: nothing
    FactionHooks::Set(nullptr);
    EXPECT_EQ(bubbles.hidden, std::vector<std::string>{"02-1-004 Bob"});
}

TEST_F(ClockOrders, ALateStopOfTheTurnBeforeLeavesTheNewTurnsClockRunning) {
    // Alice's turn ended; Bob's start reached the server before Alice's stop.
    Feed("Alice/LocalTimerOrder/0// /False");
    Feed("Bob/LocalTimerOrder/0// /False");
    Feed("Alice/LocalTimerOrder/1// /False");
    EXPECT_FALSE(timers().IsTimerStopped);
    Feed("Bob/LocalTimerOrder/1// /False");
    EXPECT_TRUE(timers().IsTimerStopped);
}

TEST_F(ClockOrders, AfterOvertimeNoClockStartsAgain) {
    timers().StartTimer();
    Feed("Bob/LocalTimerOrder/1// /False");
    Feed("Bob/LocalTimerOrder/7// /False");
    const int round = timers().roundTime;
    for (const char* order : {"0", "2", "5"}) Feed(std::string("Bob/LocalTimerOrder/") + order + "// /False");
    match->Tick(300);
    EXPECT_TRUE(timers().inOverTime);
    EXPECT_EQ(timers().roundTime, round);
    EXPECT_EQ(timers().bubbleStatus, BubbleTimerStatus::None);
}

}  // namespace

namespace {

// The server-kept turn clock on one client, driven by the server's events as the link hands them.
class ServerClock : public ::testing::Test {
  protected:
    void SetUp() override { Make(true); }
    void Make(bool host) {
        MatchConfig config;
        config.host = host;
        config.steps = kyx::test::MatchStepsKind::None;
        match = std::make_unique<MatchHarness>(config);
        match->UseMoveDispatcher();
        match->Start();
        clock = match->client().matchObject().AddComponent<TimerManager>();
        clock->emitToServer = [this](const std::string& e) { emitted.push_back(e); };
        match->Tick();
        match->game().round = 1;
        match->game().turn = 1;
    }
    std::unique_ptr<MatchHarness> match;
    TimerManager* clock = nullptr;
    std::vector<std::string> emitted;
};

TEST_F(ServerClock, TheRoundTimerWarnsOnceAndWaitsForTheServersTimeOut) {
    for (int seconds : {0, 1}) {
        clock->SetTimer(seconds);
        EXPECT_EQ(clock->secondsLeft, 1);
    }
    clock->SetTimer(TimerManager::kRoundSeconds);
    match->Tick(105 * 50);
    EXPECT_EQ(Count(match->SentStrings(), "Alice/InGameMessage/I'm running out of time!"), 1);
    match->Tick(15 * 50);
    EXPECT_FALSE(clock->counting);
    EXPECT_FALSE(clock->countingBank) << "the bank waits for the server";
    EXPECT_EQ(clock->ringText, "0");
    EXPECT_EQ(Count(match->SentStrings(), "/InGameMessage/"), 1);
    clock->TimeOut();
    match->Tick(50);
    EXPECT_EQ(clock->selfBankSecondsLeft, 59) << "an ordinary bank on our turn is ours";
    clock->ForceTimerBank(false);
    match->Tick(50);
    EXPECT_EQ(clock->oppBankSecondsLeft, 59) << "a forced bank on our turn is the opponent's";
    EXPECT_EQ(emitted, std::vector<std::string>{"force timer bank"});
}

TEST_F(ServerClock, BankReportsAreReadFromEachSideAndOnlyAPlayerOfTheMatchRunsOut) {
    for (bool host : {true, false}) {
        Make(host);
        clock->TimeBankPause(40, 25);
        EXPECT_EQ(clock->selfBankSecondsLeft, host ? 39 : 24);
        EXPECT_EQ(clock->oppBankSecondsLeft, host ? 24 : 39);
    }
    struct Case {
        const char* name;
        std::optional<GameResults> result;
    } cases[] = {{"Alice", GameResults::TimeDefeat},
                 {"Bob", GameResults::TimeVictory},
                 {"Mallory", std::nullopt},
                 {"", std::nullopt}};
    for (const Case& c : cases) {
        Make(true);
        kyx::test::LogCapture log;
        clock->TimeBankOut(c.name);
        match->Tick(60);
        EXPECT_EQ(match->Reached(MatchStep::Finished), c.result.has_value()) << c.name;
        if (c.result) EXPECT_EQ(match->game().gameResult, *c.result) << c.name;
    }
}

TEST_F(ServerClock, AResumeByTheOpponentsCardEmitsNothingButWaitsForTheConfirmation) {
    clock->SetTimer(30);
    clock->TimerPause(20);
    clock->TryResumeTimer("Bob", false);
    match->Tick(11 * 50);
    EXPECT_TRUE(emitted.empty());
    EXPECT_FALSE(clock->timerResumed);
    clock->TryResumeTimer("Alice", false);
    match->Tick(5 * 50);
    EXPECT_EQ(emitted, (std::vector<std::string>{"resume timer", "resume timer"})) << "again every 5 seconds";
    clock->ResumeTimerOnServer();
    match->Tick(10 * 50);
    EXPECT_EQ(emitted.size(), 2u);
    EXPECT_TRUE(clock->counting);
}

TEST(TimerReports, TheErrorKindFollowsTheClockThatStillHadTime) {
    struct Case {
        TimerReport report;
        TimerErrorType error;
    } cases[] = {
        {{"", 10, 5, 5, true, true, true, true, true}, TimerErrorType::OverTime},
        {{"", 10, 0, 0, true, false, false, false, true}, TimerErrorType::RoundTimer},
        {{"", 0, 0, 20, false, true, false, false, true}, TimerErrorType::Bank},
        {{"", 0, 20, 0, false, true, false, false, false}, TimerErrorType::Bank},
        {{"", 0, 20, 0, false, false, true, false, true}, TimerErrorType::ForcedBank},
        {{"", 0, 0, 0, false, true, true, false, true}, TimerErrorType::None},
    };
    for (const Case& c : cases) EXPECT_EQ(c.report.CheckError(), c.error);
}

}  // namespace
