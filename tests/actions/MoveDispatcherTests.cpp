/*
 * Feeds slash-separated move strings to MoveDispatcher::handleActions in a match where Alice is
 * the local player and host and Bob the opponent, then checks what each string queued, changed or
 * logged. Probe factories replace the real ones: they note what the reader returns for chosen
 * fields, and the action they build lands in the game, faction, timer or round-effect list, where
 * the test finds it. Counted statistics, timer orders, turn ends and colour starts go to a
 * recorder set as the client's hooks. The factory registry is shared by all tests, so each fixture
 * test clears it at its end.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;

namespace {

// What a factory read from a move, so a test can see rows and names as this client sees them.
struct Probe : KyXAction {
    std::string type;
    // Rows as the reader returned them, so an opponent's row is already turned to this client's
    // side.
    std::vector<int> rows;
    std::vector<std::string> texts;
    std::string TypeName() const override { return type; }
};

class RoundEffectProbeCard : public FactionCard {
  public:
    ActionList list;
    // Hands out the same list for any moment and round. Tests with this card show that an action
    // reached it, not which moment or round was asked for.
    ActionList* ActionListFor(RoundEffectMode, int) override { return &list; }
};

// A round-effect card with one list per moment and round, as the real ones have.
class RoundEffectListsCard : public FactionCard {
  public:
    std::map<std::pair<RoundEffectMode, int>, ActionList> lists;
    // A list comes into being when it is first asked for. The returned pointer stays valid while
    // others are added, because a std::map does not move its elements.
    ActionList* ActionListFor(RoundEffectMode mode, int round) override { return &lists[{mode, round}]; }
};

// Keeps each hook call in order and does nothing else, so an empty vector proves that a refused
// string had no side effect of that kind.
struct StatCounter : MoveDispatcherHooks {
    std::vector<std::pair<Stat, std::string>> stats;
    std::vector<int> timerOrders;
    std::vector<int> turnEnds;
    std::vector<std::pair<int, bool>> colourSyncs;
    void IncrementMatchStat(Stat s, const std::string& name) override { stats.emplace_back(s, name); }
    void RecordTimerAction(int order, const std::string&) override { timerOrders.push_back(order); }
    void RecordTurnEnd(int turn) override { turnEnds.push_back(turn); }
    void SyncRandomColorGenerators(int first, bool backwards) override {
        colourSyncs.emplace_back(first, backwards);
    }
};

class DispatcherTest : public ::testing::Test {
  protected:
    DispatcherTest() : match(Config()) {}
    // Static because it runs in the constructor's initialiser list, before any member of the
    // fixture exists.
    static MatchConfig Config() {
        MatchConfig c;
        c.steps = kyx::test::MatchStepsKind::None;
        return c;
    }
    // The hooks are set before the match starts, and the two cards are added after it. The pending
    // card supplies the list that strings call faction. The round-effect card is booked under
    // TurnSt2 for round 2, where Bob's strings for his own TurnSt1 in round 2 must arrive.
    void SetUp() override {
        match.client().dispatcherHooks = &hooks;
        match.Start();
        auto* pendingObject = kyx::GameObject::Create("PendingCard");
        pending = pendingObject->AddComponent<FactionCard>();
        match.factions().pendingFactionCards.push_back(pending);
        auto* recObject = kyx::GameObject::Create("RoundEffectCard");
        rec = recObject->AddComponent<RoundEffectProbeCard>();
        match.game().round = 2;
        match.roundEffects().PendingList(RoundEffectMode::TurnSt2, 2)->push_back(rec);
    }
    // The registry is static and would otherwise carry this test's probe factories into the next
    // one.
    void TearDown() override { MoveDispatcher::ClearFactories(); }

    // Registers a factory that notes the rows and texts read at the given fields.
    void Probe(WireType type, std::vector<std::pair<size_t, bool>> rowFields,
               std::vector<size_t> listFields = {}) {
        // Captures by copy, since the factory is called long after this method has returned and
        // its parameters are gone.
        MoveDispatcher::RegisterFactory(type, [=](MoveReader& r) -> ActionPtr {
            // The leading :: is needed, because inside the fixture the name Probe means the method
            // and hides the struct.
            auto p = std::make_shared<::Probe>();
            p->type = std::string(MoveWire::TypeName(type));
            for (auto [field, keep] : rowFields) p->rows.push_back(r.Row(field, keep));
            for (size_t field : listFields) p->texts.push_back(r.ListNameText(field));
            return p;
        });
    }
    // Null for an index past the end and for an action that is no probe. Tests rely on this: with
    // plain actions queued beforehand, a non-null result tells exactly where the new action went
    // in.
    static ::Probe* At(ActionList& list, size_t i) {
        return i < list.size() ? dynamic_cast<::Probe*>(list[i].get()) : nullptr;
    }
    // Short names for the lists a string can reach: G is the one it calls gameManager, F is
    // faction, on the pending card, and T holds the timer orders.
    ActionList& G() { return match.game().pendingActions; }
    ActionList& F() { return pending->actions; }
    ActionList& T() { return match.timers().timerActions; }

    MatchHarness match;
    StatCounter hooks;
    FactionCard* pending = nullptr;
    RoundEffectProbeCard* rec = nullptr;
    kyx::test::LogCapture log;
    // The warnings and errors logged since the last Clear.
    std::vector<std::string> Problems() const {
        // Warnings come first and errors after them, whatever order they were logged in.
        std::vector<std::string> out = log.Texts(kyx::LogLevel::Warning),
                                 errors = log.Texts(kyx::LogLevel::Error);
        out.insert(out.end(), errors.begin(), errors.end());
        return out;
    }
};

// An opponent's row r becomes 6 - r, so 1 turns into 5 and 2 into 4. Alice's own row stays as
// sent. The 7 of the staging case lies outside the five rows and passes unchanged because that
// probe asks to keep it.
TEST_F(DispatcherTest, RowsOfTheOtherPlayerAreMirrored) {
    struct Case {
        WireType type;
        const char* wire;
        size_t rowField;
        bool keepStaging;
        int expectedRow;
    } cases[] = {
        {WireType::PlaceLastingEffectAction, "Bob/PlaceLastingEffectAction/04-1-001/1/Bob/faction", 3, false,
         5},
        {WireType::PlaceLastingEffectAction, "Alice/PlaceLastingEffectAction/04-1-001/1/Alice/faction", 3,
         false, 1},
        {WireType::SwapCommCardsAction, "Bob/SwapCommCardsAction/a0/b0/1/6/faction/None", 4, false, 5},
        {WireType::CardShuffleAction, "Bob/CardShuffleAction/faction/1/None", 3, false, 5},
        {WireType::DupeCommCardAction, "Bob/DupeCommCardAction/faction/a0/7", 4, true, 7},
        {WireType::CommDrawAction, "Bob/CommDrawAction/2/a0/faction/None", 2, false, 4},
    };
    for (auto& c : cases) {
        // Each case expects its action at index 0, so the one from the case before has to go
        // first.
        F().clear();
        Probe(c.type, {{c.rowField, c.keepStaging}});
        MoveDispatcher::handleActions(c.wire);
        // Has to be an ASSERT: with an empty list At would return null, and the next line reads
        // through it.
        ASSERT_EQ(F().size(), 1u) << c.wire;
        EXPECT_EQ(At(F(), 0)->rows, (std::vector<int>{c.expectedRow})) << c.wire;
    }
}

TEST_F(DispatcherTest, ActionsGoToTheListTheStringNames) {
    Probe(WireType::CardKillAction, {}, {4});
    // The fields after roundEffect are the moment and the round. Bob's TurnSt1 is turned into
    // TurnSt2, which together with round 2 is where SetUp booked the card; without that turn the
    // action would miss it.
    MoveDispatcher::handleActions("Bob/CardKillAction/a0/roundEffect/TurnSt1/2");
    ASSERT_EQ(rec->list.size(), 1u) << "the opponent's TurnSt1 is this client's TurnSt2";
    EXPECT_EQ(At(rec->list, 0)->texts, (std::vector<std::string>{"TurnSt2"}));
    EXPECT_TRUE(F().empty());

    Probe(WireType::AINewCommMove, {});
    // A plain action waits in the list, so that front and back can be told apart after the
    // insertion.
    G().push_back(std::make_shared<KyXAction>());
    MoveDispatcher::handleActions("Bob/AINewCommMove/a0/4/1/gameManager");
    ASSERT_EQ(G().size(), 2u);
    EXPECT_NE(At(G(), 0), nullptr) << "computer moves go to the front";

    Probe(WireType::RemoveCardFromHandAction, {});
    // Two waiting actions are needed here: with only one, a place right behind the head would look
    // the same as the end.
    F().push_back(std::make_shared<KyXAction>());
    F().push_back(std::make_shared<KyXAction>());
    MoveDispatcher::handleActions("Alice/RemoveCardFromHandAction/04-1-001/Alice/faction/None");
    ASSERT_EQ(F().size(), 3u);
    EXPECT_NE(At(F(), 1), nullptr) << "right behind the head";

    // Reads field 2, the order number, as text, which lets the checks below identify the queued
    // actions by it.
    Probe(WireType::LocalTimerOrder, {}, {2});
    MoveDispatcher::handleActions("Bob/LocalTimerOrder/0/30/ /False");
    MoveDispatcher::handleActions("Bob/LocalTimerOrder/8/1,2/ /False");
    MoveDispatcher::handleActions("Bob/LocalTimerOrder/3/False/ /False");
    ASSERT_EQ(T().size(), 3u);
    // The hook sees the orders as they arrive, 0, 8, 3, while the list further down holds them as
    // they will run, 8, 0, 3.
    EXPECT_EQ(hooks.timerOrders, (std::vector<int>{0, 8, 3}));
    // The string has no origin field; the dispatcher sets this origin itself for timer orders.
    EXPECT_EQ(T()[0]->origin, ActionOrigins::localtimer);
    // The sync order went in front of the waiting start order; the time-bank order behind both.
    std::vector<std::string> orders;
    for (size_t i = 0; i < T().size(); ++i) orders.push_back(At(T(), i)->texts.at(0));
    EXPECT_EQ(orders, (std::vector<std::string>{"8", "0", "3"}));
}

TEST_F(DispatcherTest, OwnEchoCompletesOnlyItsOwnRequest) {
    auto& echoes = match.hub().Echoes();
    const std::string own = "Alice/EndMoveDetectAction/gameManager/None";
    // Marks one exact string as sent and unanswered. Until it comes back the hub counts as waiting
    // for the server.
    echoes.Expect(own);
    // The same move from Bob, so only the sender differs from the expected string.
    MoveDispatcher::handleActions("Bob/EndMoveDetectAction/gameManager/None");
    EXPECT_TRUE(match.hub().IsWaitingForServer()) << "the other player's echo completes nothing of ours";
    MoveDispatcher::handleActions(own);
    EXPECT_FALSE(match.hub().IsWaitingForServer())
        << "refused for want of an action, but the echo still completes";
}

TEST_F(DispatcherTest, AgainstTheComputerItsStringsAreOursToo) {
    match.hub().opponentIsAI = true;
    // The sender field is matched against this name, so it has to be the one the strings below
    // use.
    match.hub().opponentName = "Machine";
    const std::string machine = "Machine/EndMoveDetectAction/gameManager/None";
    match.hub().Echoes().Expect(machine);
    MoveDispatcher::handleActions(machine);
    EXPECT_FALSE(match.hub().IsWaitingForServer()) << "this client sent the computer's string";
}

TEST_F(DispatcherTest, BadStringsChangeNothing) {
    // Field 3 is read as a row, so x and 9 meet the row check. Each string differs in one respect
    // from the valid form Bob/CardReviveAction/a0/2/faction/None, and the empty one has no fields
    // at all.
    Probe(WireType::CardReviveAction, {{3, true}});
    const char* bad[] = {
        "Eve/CardReviveAction/a0/2/faction/None",  // a sender not in this match
        "Bob/CardReviveAction/a0/x/faction/None",  // not a number
        "Bob/CardReviveAction/a0/9/faction/None",  // not a row
        "Bob/CardReviveAction/a0/2/faction",       // too few fields
        "Bob/CardReviveAction/a0/2/nowhere/None",  // unknown origin
        "Bob/NoSuchMove/a0/2/faction/None",        // unknown type
        "",
    };
    for (const char* wire : bad) MoveDispatcher::handleActions(wire);
    EXPECT_TRUE(F().empty());
    EXPECT_TRUE(G().empty());
}

TEST_F(DispatcherTest, StatisticsCountAlwaysOrWhenBuilt) {
    Probe(WireType::CommValueAddAction, {});
    Probe(WireType::CommValueChangeAction, {});
    // The two types treat the origin gameManager differently: this one builds nothing there and so
    // is not counted, while the change move below is counted all the same.
    MoveDispatcher::handleActions("Bob/CommValueAddAction/a0/2/f/Bob/gameManager");
    EXPECT_TRUE(hooks.stats.empty()) << "counted only when built";
    MoveDispatcher::handleActions("Bob/CommValueChangeAction/a0/2/f/Bob/gameManager/None");
    ASSERT_EQ(hooks.stats.size(), 1u) << "counted always";
    EXPECT_EQ(hooks.stats[0].first, MoveDispatcherHooks::Stat::CommModded);
    EXPECT_EQ(hooks.stats[0].second, "Bob");
    EXPECT_TRUE(F().empty());
    // With the origin faction the action is built, so the statistic goes from one to two and the
    // pending card gets its first action.
    MoveDispatcher::handleActions("Bob/CommValueAddAction/a0/2/f/Bob/faction");
    EXPECT_EQ(hooks.stats.size(), 2u);
    EXPECT_EQ(F().size(), 1u);
}

TEST_F(DispatcherTest, WaitingForTheOtherPlayersChoice) {
    Probe(WireType::SelectEOGOrderAction, {});
    Probe(WireType::SelectedEOGOrderAction, {});
    match.hub().Echoes().Expect("Bob/x");
    // The choice is Bob's, so this client only starts waiting and queues nothing. His Selected
    // string then ends the wait and is queued as an action.
    MoveDispatcher::handleActions("Bob/SelectEOGOrderAction/Bob/gameManager/None");
    EXPECT_TRUE(match.hub().IsWaitingForPlayer());
    EXPECT_TRUE(G().empty());
    MoveDispatcher::handleActions("Bob/SelectedEOGOrderAction/Bob/gameManager/None");
    EXPECT_FALSE(match.hub().IsWaitingForPlayer());
    EXPECT_EQ(G().size(), 1u);
    // Here Alice is the one who chooses, so the same move type is built and queued instead of
    // starting a wait.
    MoveDispatcher::handleActions("Alice/SelectEOGOrderAction/Alice/gameManager/None");
    EXPECT_EQ(G().size(), 2u) << "the local chooser builds the pick";
}

TEST_F(DispatcherTest, RefusedMovesChangeNothingAndSayWhy) {
    // The match context registers every family; these stand for types with no action yet.
    for (WireType type : {WireType::EndTurnAction, WireType::CommDrag, WireType::CommValueChangeAction,
                          WireType::ActivatedIRFXAction})
        MoveDispatcher::RegisterFactory(type, nullptr);
    const char* refused[] = {
        "Bob/SelectedTurnOrderAction/Eve",                                       // names neither player
        "Bob/SelectedEOGOrderAction/Bob/faction/None",                           // origin not taken
        "Bob/ActivatedIRFXAction/null/null/Self/faction/None/TurnStart",         // origin not taken
        "Bob/ActivatedIRFXAction/null/null/Self/gameManager/None/Teatime",       // unknown moment
        "Bob/ActivatedIRFXAction/04-1-001/Bob/Self/gameManager/None/TurnStart",  // no action built yet
        "Bob/RFXInterruptionAction/Eve/TurnStart/gameManager/None",              // chooser is neither player
        "Bob/RFXInterruptionAction/Bob/Teatime/gameManager/None",                // unknown moment
        "Bob/SelectEOGOrderAction/Bob/faction/None",                             // origin not taken
        "Bob/CheckForMoveTriggeredLEC/roundEffect/None",                         // origin not taken
        "Bob/CommDrag/a0/1/2",                                                   // no action built yet
        "Bob/CommDrag/a0/1/7",                                                   // not a draw phase
        "Bob/EndTurnAction",                                                     // no action built yet
        "Bob/CardKillAction/a0/nowhere/None/0",                                  // unknown origin
        "Bob/CommValueChangeAction/a0/2/f/Bob/faction/None",                     // no action built yet
        "Bob/BeginParticleEffects/Bob/smoke",                                    // effect not a number
    };
    for (const char* wire : refused)
        for (bool waiting : {false, true}) {
            match.hub().waitingForPlayer = waiting;
            // Zero differs from the 2 and the 7 in the CommDrag strings, so a phase written before
            // the refusal would show.
            match.game().turnControl->drawPhase = 0;
            log.Clear();
            MoveDispatcher::handleActions(wire);
            EXPECT_EQ(match.hub().IsWaitingForPlayer(), waiting) << wire;
            EXPECT_EQ(match.game().turnControl->drawPhase, 0) << wire;
            EXPECT_FALSE(Problems().empty()) << "refused without a log line: " << wire;
        }
    EXPECT_TRUE(G().empty());
    EXPECT_TRUE(F().empty());
    EXPECT_TRUE(hooks.stats.empty());
    EXPECT_TRUE(hooks.turnEnds.empty());
    // Five flags, one per moment, all still false: the refused activations must not count as a
    // skipped interruption.
    EXPECT_EQ(match.game().turnControl->opponentSkippedInterrupt, (std::array<bool, 5>{}));

    // The same choices, well formed, end the wait.
    for (const char* wire : {"Bob/SelectedTurnOrderAction/Bob",
                             "Bob/ActivatedIRFXAction/null/null/Self/gameManager/None/TurnStart"}) {
        // ActivatedIRFXAction still has no factory here. With null for both card and owner nothing
        // was picked, so the string ends the wait without an action to build.
        match.hub().waitingForPlayer = true;
        MoveDispatcher::handleActions(wire);
        EXPECT_FALSE(match.hub().IsWaitingForPlayer()) << wire;
    }
}

// A player books and activates only its own round-effect cards: the owner a move names is its sender.
TEST_F(DispatcherTest, TheRoundEffectCardABookingOrActivationNamesIsTheSendersOwn) {
    // Both types have a factory, so a missing action can only come from the owner check. Field 3
    // names the owner: Bob naming Alice is refused, Bob naming Bob is built.
    Probe(WireType::AddRECToListAction, {});
    Probe(WireType::ActivatedIRFXAction, {});
    struct Case {
        const char* wire;
        bool built;
    } cases[] = {
        {"Bob/AddRECToListAction/04-1-001/Alice/TurnSt1/gameManager/3/False", false},
        {"Bob/AddRECToListAction/04-1-001/Bob/TurnSt1/gameManager/3/False", true},
        {"Alice/AddRECToListAction/04-1-001/Bob/TurnSt1/gameManager/3/False", false},
        {"Bob/ActivatedIRFXAction/04-1-001/Alice/Self/gameManager/None/TurnStart", false},
        {"Bob/ActivatedIRFXAction/04-1-001/Bob/Self/gameManager/None/TurnStart", true},
        {"Alice/ActivatedIRFXAction/04-1-001/Alice/Self/gameManager/None/TurnStart", true},
    };
    for (const Case& c : cases) {
        G().clear();
        log.Clear();
        // A refusal has to leave a log line as well as an empty list, so that a dropped move can
        // be traced.
        MoveDispatcher::handleActions(c.wire);
        EXPECT_EQ(G().size(), c.built ? 1u : 0u) << c.wire;
        if (!c.built) EXPECT_FALSE(Problems().empty()) << c.wire;
    }
}

TEST_F(DispatcherTest, TheColourSequenceStartsOnceFromTheHostsSide) {
    // The first value has to lie between 0 and 255, which is why 256 and -1 are refused, and the
    // direction has to be True or False. Bob's string is well formed but does not come from the
    // host.
    for (const char* wire :
         {"Bob/SyncRandomColorGenerators/5/True",  // this client hosts
          "Alice/SyncRandomColorGenerators/256/True", "Alice/SyncRandomColorGenerators/-1/False",
          "Alice/SyncRandomColorGenerators/x/True", "Alice/SyncRandomColorGenerators/4/Maybe"}) {
        log.Clear();
        MoveDispatcher::handleActions(wire);
        EXPECT_FALSE(Problems().empty()) << wire;
    }
    // The refused strings must also not use up the one start of the match; the next string relies
    // on that.
    EXPECT_TRUE(hooks.colourSyncs.empty());
    // 255 is the highest value accepted. The string after it is just as valid and fails only
    // because the sequence has already started.
    MoveDispatcher::handleActions("Alice/SyncRandomColorGenerators/255/False");
    MoveDispatcher::handleActions("Alice/SyncRandomColorGenerators/17/True");
    EXPECT_EQ(hooks.colourSyncs, (std::vector<std::pair<int, bool>>{{255, false}}))
        << "a second start in the same match is refused";

    match.hub().host = false;
    // Allows one more start in the same match, so the host rule can be checked with the roles
    // swapped.
    match.game().colorGeneratorsSynced = false;
    // Alice no longer hosts, so her string is refused. Bob's is taken with 0, the lowest value,
    // which brings the total to two.
    MoveDispatcher::handleActions("Alice/SyncRandomColorGenerators/3/True");
    MoveDispatcher::handleActions("Bob/SyncRandomColorGenerators/0/True");
    EXPECT_EQ(hooks.colourSyncs.back(), (std::pair<int, bool>{0, true})) << "the host is the other player";
    EXPECT_EQ(hooks.colourSyncs.size(), 2u);
}

TEST_F(DispatcherTest, AFactionCardGoesOnTopOfADeckOnlyInAReplay) {
    log.Clear();
    MoveDispatcher::handleActions("Bob/FactCardOnTop/1/Some Card");
    // One line and no more, so the replay rule refuses the move before other checks add messages
    // of their own.
    ASSERT_EQ(Problems().size(), 1u);
    EXPECT_NE(Problems()[0].find("only in a replay"), std::string::npos) << Problems()[0];
    match.hub().replay = true;
    log.Clear();
    MoveDispatcher::handleActions("Bob/FactCardOnTop/1/Some Card");
    // In a replay the string may still be logged for other reasons; the check only asks that this
    // refusal is gone.
    for (const std::string& line : Problems())
        EXPECT_EQ(line.find("only in a replay"), std::string::npos) << line;
}

TEST_F(DispatcherTest, RemovingARoundEffectCardReachesTheNamedCardsOwnList) {
    Probe(WireType::RemoveRECAction, {});
    // Keeps a separate list per moment and round, unlike the probe card of the fixture, so the
    // test can tell exactly which one was reached.
    auto* named = kyx::GameObject::Create("NamedRoundEffect")->AddComponent<RoundEffectListsCard>();
    named->cardID = "02-3-004";
    named->owner = "Bob";
    match.factions().p2factioncards.push_back(named);
    // The opponent's TurnSt1 is this client's TurnSt2; round 3, not the current round 2, and not
    // the first pending card of the list.
    MoveDispatcher::handleActions("Bob/RemoveRECAction/02-3-004/Bob/TurnSt1/3");
    // If the dispatcher had used another key, this lookup would create an empty list and the size
    // check would fail.
    const ActionList& own = named->lists[{RoundEffectMode::TurnSt2, 3}];
    ASSERT_EQ(own.size(), 1u);
    // The string carries no origin field; the action still has to know that it came from a round
    // effect.
    EXPECT_EQ(own.front()->origin, ActionOrigins::roundEffect);
    EXPECT_TRUE(rec->list.empty());

    // After the unknown card come an owner who does not have this card, a name outside the match,
    // two texts that are no moment of a round effect, and the rounds 0 and 9, which are not
    // accepted.
    for (const char* bad :
         {"Bob/RemoveRECAction/02-3-005/Bob/TurnSt1/3",  // no such card
          "Bob/RemoveRECAction/02-3-004/Alice/TurnSt1/3", "Bob/RemoveRECAction/02-3-004/Eve/TurnSt1/3",
          "Bob/RemoveRECAction/02-3-004/Bob/None/3", "Bob/RemoveRECAction/02-3-004/Bob/Later/3",
          "Bob/RemoveRECAction/02-3-004/Bob/TurnSt1/0", "Bob/RemoveRECAction/02-3-004/Bob/TurnSt1/9"}) {
        log.Clear();
        MoveDispatcher::handleActions(bad);
        EXPECT_FALSE(Problems().empty()) << bad;
    }
    size_t queued = 0;
    // Adds up all lists the card has handed out, so an action filed under a wrong moment or round
    // is counted too. The one left is from the valid string above.
    for (auto& [key, list] : named->lists) queued += list.size();
    EXPECT_EQ(queued, 1u);
    EXPECT_TRUE(rec->list.empty());
}

TEST_F(DispatcherTest, StartingCardOfTheOtherPlayerSetsTheDrawPhaseFirst) {
    Probe(WireType::CommDrag, {});
    // The last field is the draw phase. Bob's drag sets it to 2 on this client and then queues the
    // action.
    MoveDispatcher::handleActions("Bob/CommDrag/a0/1/2");
    EXPECT_EQ(match.game().turnControl->drawPhase, 2);
    EXPECT_EQ(G().size(), 1u);
    // Expects a different string from the one sent next, so the wait must last: an own echo
    // completes only the request it matches.
    match.hub().Echoes().Expect("Alice/Other");
    MoveDispatcher::handleActions("Alice/CommDrag/nosuchcard/1/2");
    EXPECT_EQ(G().size(), 1u) << "the own echo queues nothing";
    EXPECT_TRUE(match.hub().IsWaitingForServer()) << "and clears no flag";
}

TEST_F(DispatcherTest, SkippedInterruptionIsNotedInTheLocalTurn) {
    // Turn 1 is Alice's and turn 2 is Bob's. Null for card and owner means that Bob passed, which
    // is noted under the named moment: MovePhaseEnd is index 2 and TurnStart index 0.
    match.game().turn = 1;
    MoveDispatcher::handleActions("Bob/ActivatedIRFXAction/null/null/Self/gameManager/None/MovePhaseEnd");
    EXPECT_TRUE(match.game().turnControl->opponentSkippedInterrupt[2]);
    match.game().turn = 2;
    MoveDispatcher::handleActions("Bob/ActivatedIRFXAction/null/null/Self/gameManager/None/TurnStart");
    EXPECT_FALSE(match.game().turnControl->opponentSkippedInterrupt[0])
        << "in the opponent's turn of a human match";
}

TEST_F(DispatcherTest, ReplayPlaysMovesAsThePlayerOnTurn) {
    match.hub().replay = true;
    // Puts Bob's turn on the board while the string below names Alice. In a replay the player on
    // turn decides the side, so her row 1 becomes 5; in a live match the same string keeps the 1.
    match.game().turn = 2;
    Probe(WireType::PlaceLastingEffectAction, {{3, false}});
    MoveDispatcher::handleActions("Alice/PlaceLastingEffectAction/04-1-001/1/Alice/faction");
    ASSERT_EQ(F().size(), 1u);
    EXPECT_EQ(At(F(), 0)->rows, (std::vector<int>{5}));
}

TEST(ListNameConversion, FollowsFieldZero) {
    // Needs a started match of its own, because the conversion compares field zero with the names
    // of the two players.
    MatchConfig config;
    MatchHarness match(config);
    match.Start();
    EXPECT_EQ(MoveDispatcher::ConvertListNameToLocalPlayer({"Bob"}, "TurnSt1"), "TurnSt2");
    // GameEnd belongs to neither player, so it stays the same even for the opponent. Names such as
    // TurnSt1 are tied to a side and swap.
    EXPECT_EQ(MoveDispatcher::ConvertListNameToLocalPlayer({"Bob"}, "GameEnd"), "GameEnd");
    EXPECT_EQ(MoveDispatcher::ConvertListNameToLocalPlayer({"Alice"}, "TurnSt1"), "TurnSt1");
    // Eve is not in the match. The conversion leaves the name as it is and does not treat her as
    // the opponent.
    EXPECT_EQ(MoveDispatcher::ConvertListNameToLocalPlayer({"Eve"}, "TurnSt1"), "TurnSt1");
}

}  // namespace
