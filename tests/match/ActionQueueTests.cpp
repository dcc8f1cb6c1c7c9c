/*
 * Drives a match tick by tick and checks which list is served on each tick: round-effect cards,
 * the pending faction card, the match queue or the turn step, as read back from lastServed.
 * LoopFixture starts a harness without steps of its own and sets round and turn by hand. The tests
 * then place Probe actions in the queues, tick, and compare counters and logs. The later tests
 * follow a single action: its animation count, the origin that decides which list it leaves, and a
 * request's wait for its echo. The last one follows the placeholder card that stands in during the
 * opponent's turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/cards/faction/EmptyFactionCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/ScriptCard.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::ScriptCard;
using Served = GameManager::ServedQueue;

namespace {

// Counts its ticks; leaves its list once told to.
class Probe : public KyXAction {
  public:
    // The log is borrowed and has to outlive the probe; with a null log only the ticks are
    // counted.
    explicit Probe(std::vector<std::string>* log = nullptr, std::string name = "probe")
        : log_(log), name_(std::move(name)) {}
    int ticks = 0;
    bool leave = false;
    void CustomUpdate() override {
        ++ticks;
        // The origin is settled on the first tick, before the removal below, because removal finds
        // its list through the origin.
        if (!inProcess) {
            inProcess = true;
            AssignOrigin();
        }
        if (log_) log_->push_back(name_);
        // Removal comes last, so the tick on which a probe leaves is still counted and logged.
        if (leave) RemoveActionFromList();
    }

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

// Claims to belong to the game manager. At the head of a card's actions and in process, it makes
// the card give its tick to the match queue.
class HandBack : public Probe {
  public:
    bool IsGMAction() const override { return true; }
};

// A match in round 1 with nothing to run of its own, so every tick goes to the queues.
struct LoopFixture {
    MatchConfig Config() {
        MatchConfig c;
        c.steps = kyx::test::MatchStepsKind::None;
        return c;
    }
    // Config() runs while the fixture is still being built, which works because it reads no
    // member. The gm pointer below is borrowed from this harness.
    MatchHarness match{Config()};
    GameManager* gm = nullptr;
    LoopFixture() {
        match.Start();
        match.Tick();  // objects awake, start sequence on its first count
        gm = &match.game();
        gm->round = 1;
        gm->turn = 1;
        gm->phase = 1;
        // Equal to turn, so the loop sees no change of turn. With turn 2 against prevTurn 1 a
        // placeholder would join the pending cards and change which queue is served.
        gm->prevTurn = 1;
    }
    ScriptCard* NewCard() {
        auto* object = kyx::GameObject::Create("card");
        return object->AddComponent<ScriptCard>();
    }
};

}  // namespace

TEST(MatchLoop, ServesExactlyOneQueuePerTickInOrder) {
    enum Setup {
        ModeSet,
        ModeSetInactive,
        ModeSetFinished,
        FactionPending,
        InactivePlaceholder,
        ActivePlaceholder,
        HandBackInProcess,
        HandBackNotStarted,
        WaitingForAI,
        Inactive,
        EmptyQueue,
        Finished
    };
    // One starting state and the queue expected to get its single tick; the checks after the tick
    // are derived from served.
    struct Case {
        const char* name;
        Setup setup;
        Served served;
    };
    const Case cases[] = {
        {"round-effect mode takes the tick", ModeSet, Served::RoundEffects},
        {"round-effect mode while inactive", ModeSetInactive, Served::RoundEffects},
        {"round-effect mode after the end", ModeSetFinished, Served::RoundEffects},
        {"a pending faction card runs its script", FactionPending, Served::FactionCard},
        {"inactive placeholder lets the match queue run", InactivePlaceholder, Served::MatchQueue},
        {"active placeholder runs the opponent's card", ActivePlaceholder, Served::FactionCard},
        {"in-process hand-back lets the match queue run", HandBackInProcess, Served::MatchQueue},
        {"hand-back not yet started keeps the card", HandBackNotStarted, Served::FactionCard},
        {"waiting for the computer gives the tick to the card", WaitingForAI, Served::FactionCard},
        {"inactive controller serves nothing", Inactive, Served::None},
        {"empty queue runs the turn step", EmptyQueue, Served::Sequence},
        {"finished match serves nothing", Finished, Served::None},
    };
    for (const Case& c : cases) {
        LoopFixture f;
        auto head = std::make_shared<Probe>();
        // The head is queued in nearly every case, so its tick count shows whether the match queue
        // ran when another list should have had the tick.
        if (c.setup != EmptyQueue) f.gm->pendingActions.push_back(head);
        ScriptCard* card = nullptr;
        auto pend = [&](FactionCard* fc) { f.match.factions().pendingFactionCards.push_back(fc); };
        switch (c.setup) {
            case ModeSet:
            case ModeSetInactive:
            case ModeSetFinished:
                card = f.NewCard();
                // The list is kept per mode and round, so the card is filed under round 1, the
                // fixture's round.
                f.match.roundEffects().PendingList(RoundEffectMode::TurnSt1, 1)->push_back(card);
                f.match.roundEffects().mode = RoundEffectMode::TurnSt1;
                if (c.setup == ModeSetInactive) f.gm->active = false;
                if (c.setup == ModeSetFinished) {
                    f.gm->FinishGame(GameResults::Victory);
                    // FinishGame moves the round past the limit, so the list filed under round 1
                    // is no longer the current one. The card is filed again under the new round to
                    // show that it still does not act.
                    f.match.roundEffects()
                        .PendingList(RoundEffectMode::TurnSt1, f.gm->round)
                        ->push_back(card);
                }
                // A faction card is pending as well, which shows that the round-effect mode comes
                // before it.
                pend(f.NewCard());
                break;
            case FactionPending:
                card = f.NewCard();
                pend(card);
                break;
            case InactivePlaceholder:
                pend(EmptyFactionCard::Create());
                break;
            case ActivePlaceholder: {
                auto* placeholder = EmptyFactionCard::Create();
                placeholder->active = true;
                pend(placeholder);
                break;
            }
            case HandBackInProcess:
            case HandBackNotStarted: {
                card = f.NewCard();
                // The card counts as already started, so the two cases differ in one flag alone:
                // whether the hand-back at its head is in process.
                card->inProcess = true;
                auto handBack = std::make_shared<HandBack>();
                handBack->inProcess = c.setup == HandBackInProcess;
                card->actions.push_back(handBack);
                pend(card);
                break;
            }
            case WaitingForAI:
                // This card is not put into the pending list; the waiting flag by itself sends the
                // tick to the faction side. That is why the step count below leaves this case out.
                card = f.NewCard();
                f.gm->waitingForAI = true;
                break;
            case Inactive:
                f.gm->active = false;
                break;
            case EmptyQueue:
                break;
            case Finished:
                f.gm->FinishGame(GameResults::Defeat);
                // FinishGame empties the queue, so the head goes back in; otherwise its zero ticks
                // would prove nothing.
                f.gm->pendingActions.push_back(head);
                break;
        }
        f.match.Tick();
        EXPECT_EQ(f.gm->lastServed, c.served) << c.name;
        EXPECT_EQ(head->ticks, c.served == Served::MatchQueue ? 1 : 0) << c.name;
        if (card && c.served == Served::FactionCard && c.setup != WaitingForAI) {
            EXPECT_EQ(card->steps, 1) << c.name;
        }
        // After the end of the match no round-effect card acts: the tick ends the moment.
        if (card && c.served == Served::RoundEffects) {
            EXPECT_EQ(card->recSteps, c.setup == ModeSetFinished ? 0 : 1) << c.name;
            if (c.setup == ModeSetFinished) EXPECT_EQ(f.match.roundEffects().mode, RoundEffectMode::None);
        }
    }
}

TEST(MatchLoop, TheHeadLeavesOnlyByItselfAndTheNextWaitsForTheFollowingTick) {
    LoopFixture f;
    std::vector<std::string> log;
    auto first = std::make_shared<Probe>(&log, "first");
    auto second = std::make_shared<Probe>(&log, "second");
    f.gm->pendingActions = {first, second};
    f.match.RunTicks(50);
    EXPECT_EQ(first->ticks, 50);
    EXPECT_EQ(second->ticks, 0);
    // The flag is read at the end of an update, so the first probe still gets its 51st tick and
    // uses it to leave. The second one starts on the tick after that.
    first->leave = true;
    f.match.Tick();
    EXPECT_EQ(f.gm->pendingActions.size(), 1u);
    EXPECT_EQ(second->ticks, 0);
    f.match.Tick();
    EXPECT_EQ(second->ticks, 1);
}

// Unlike the match queue, the timer list runs all its entries in one tick, and does so before the
// match queue. When "a" leaves from slot 0, "b" moves into slot 0 while the walk goes on to slot
// 1, which now holds "c". So "b" misses that tick and is back on the next.
TEST(MatchLoop, TimerOrdersAreAllTickedAndARemovalSkipsItsSuccessorForThatTick) {
    LoopFixture f;
    std::vector<std::string> log;
    auto a = std::make_shared<Probe>(&log, "a");
    auto b = std::make_shared<Probe>(&log, "b");
    auto c = std::make_shared<Probe>(&log, "c");
    for (auto* p : {a.get(), b.get(), c.get()}) {
        // Set together with originAssigned, so that the probe's first tick does not replace it and
        // "a" is later taken out of the timer list.
        p->origin = ActionOrigins::localtimer;
        p->originAssigned = true;
    }
    f.match.timers().timerActions = {a, b, c};
    auto head = std::make_shared<Probe>(&log, "head");
    f.gm->pendingActions = {head};
    f.match.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "head"}));
    log.clear();
    a->leave = true;
    f.match.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "head"}));
    log.clear();
    f.match.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "head"}));
}

namespace {

// Three-step animation; records the counter its step sees and what a watcher sees after it.
class Animation : public AnimatedAction {
  public:
    std::vector<int> steps;

  protected:
    // The returned count is what processTicks holds after the first tick, on which no step runs
    // yet.
    int Setup() override { return 3; }
    void Step(int ticksLeft) override { steps.push_back(ticksLeft); }
};

}  // namespace

// Tick 1 sets the counter to 3. Ticks 2 to 4 lower it and then call Step with 2, 1 and 0. The
// action leaves at 0, so tick 5 goes to the next action and the watched counter stays at 0.
TEST(KyXAction, ProcessTicksFirstTickSetsUpThenLowersBeforeEachStep) {
    LoopFixture f;
    auto animation = std::make_shared<Animation>();
    auto next = std::make_shared<Probe>();
    f.gm->pendingActions = {animation, next};
    std::vector<int> watched;
    for (int i = 0; i < 5; ++i) {
        f.match.Tick();
        watched.push_back(animation->processTicks);
    }
    EXPECT_EQ(watched, (std::vector<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(animation->steps, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(next->ticks, 1);  // left at its last step; the next one ran on the tick after
}

TEST(KyXAction, AssignOriginFollowsTheListBeingServedOnce) {
    LoopFixture f;
    auto action = std::make_shared<Probe>();
    // Set without originAssigned, so this value is provisional and the first tick replaces it.
    action->origin = ActionOrigins::faction;
    f.gm->pendingActions = {action};
    f.match.Tick();
    EXPECT_EQ(action->origin, ActionOrigins::gameManager);
    // With a mode running, a fresh assignment would give roundEffect, so an unchanged origin
    // proves that the second call does nothing.
    f.match.roundEffects().mode = RoundEffectMode::FacPhSt2;
    action->AssignOrigin();
    EXPECT_EQ(action->origin, ActionOrigins::gameManager);  // fixed at the first tick

    // A new action takes its origin from the running mode, although it sits in the match queue,
    // and remembers the mode in originREList.
    auto underMode = std::make_shared<Probe>();
    f.gm->pendingActions = {underMode};
    underMode->AssignOrigin();
    EXPECT_EQ(underMode->origin, ActionOrigins::roundEffect);
    EXPECT_EQ(underMode->originREList, RoundEffectMode::FacPhSt2);

    // Removal goes by origin and not by searching for the action. With these two origins it does
    // not touch the list that holds the action, so the entry stays.
    for (ActionOrigins privateOrigin : {ActionOrigins::other, ActionOrigins::lastingEffect}) {
        ActionList list{std::make_shared<Probe>()};
        list[0]->origin = privateOrigin;
        list[0]->originAssigned = true;
        list[0]->RemoveActionFromList();
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST(KyXAction, ARequestWaitsForTheEchoOfItsOwnString) {
    class Move : public KyXRequest {
      protected:
        std::string BuildWireString() override { return "Alice/CommKill/05-1-0010"; }
    };
    LoopFixture f;
    // The paused relay holds the echo back, so the request stays at the head for 20 ticks and
    // still sends its string just once.
    f.match.relay().paused = true;
    auto request = std::make_shared<Move>();
    auto behind = std::make_shared<Probe>();
    f.gm->pendingActions = {request, behind};
    f.match.RunTicks(20);
    EXPECT_EQ(f.match.SentStrings(), (std::vector<std::string>{"Alice/CommKill/05-1-0010"}));
    EXPECT_TRUE(f.match.hub().IsWaitingForServer());
    EXPECT_EQ(f.gm->pendingActions.front(), request);

    // Another own string's echo and the opponent's strings complete nothing of ours.
    f.match.hub().echoes.Expect("Alice/Other/1");
    // An echo is matched by its text, so a string fed through the opponent's side can play the
    // part of our own echo.
    f.match.relay().FeedOpponent("Alice/Other/1");
    f.match.relay().FeedOpponent("Bob/CommKill/05-1-0010");
    f.match.relay().Pump();
    f.match.RunTicks(3);
    EXPECT_EQ(f.gm->pendingActions.front(), request);

    f.match.relay().FeedOpponent("Alice/CommKill/05-1-0010");
    f.match.relay().Pump();
    // One tick for the request to see its echo and leave, one for the action behind it.
    f.match.RunTicks(2);
    EXPECT_FALSE(f.match.hub().IsWaitingForServer());
    EXPECT_EQ(behind->ticks, 1);
}

TEST(MatchLoop, PlaceholderJoinsOnTheOpponentsTurnAndLeavesWhenItComesBack) {
    LoopFixture f;
    // A reference to the live list, so each check sees what the last tick did to it.
    auto& pending = f.match.factions().pendingFactionCards;
    // prevTurn is still 1, so the next tick sees a change of turn.
    f.gm->turn = 2;
    f.match.Tick();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending[0]->IsEmptyFactionCard());
    f.match.Tick();
    EXPECT_EQ(pending.size(), 1u);  // once per change of turn
    f.gm->turn = 1;
    f.match.Tick();
    EXPECT_TRUE(pending.empty());
}
