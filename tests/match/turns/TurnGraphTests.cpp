/*
 * Steps hand-built turn graphs against a real match and compares what they queue, change and log.
 * The fixture brings a match to its first turn, then swaps the action makers in the shared
 * TurnGraphServices for ones that build labelled Marker actions, so a queue can be compared as a
 * list of strings. Conditions and actions go through a probe node, while the stepping tests link
 * nodes and restart the graph first. The services are one shared object, so each test that
 * replaces them puts the saved copy back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnControl.h"
#include "src/match/TurnGraphLoader.h"
#include "src/match/TurnGraphServices.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

using kyx::test::MatchConfig;
using kyx::test::MatchHarness;
using kyx::test::MatchStep;
using kyx::test::OpponentKind;

namespace {

// An action whose only content is its label. TypeName returns the label behind "Marker ", which is
// how a test tells which maker was called and with which arguments.
class Marker : public KyXAction {
  public:
    explicit Marker(std::string what) : what(std::move(what)) {}
    std::string what;
    std::string TypeName() const override { return "Marker " + what; }
};

// A match in its first turn with no turn graph of its own, so a test can step graphs by hand;
// the family makers record what the graph queues.
class GraphTest : public ::testing::Test {
  protected:
    void SetUp() override { Begin(MatchConfig{}); }
    // The makers live in a shared object that outlasts the test, so the saved copy goes back here;
    // otherwise later tests would queue Markers instead of real actions.
    void TearDown() override { TurnGraphServices::Get() = saved_; }

    // The match runs to its first turn before the services are copied and replaced, so the start
    // itself uses the makers already in place. Only what is queued after this call can carry a
    // Marker.
    void Begin(MatchConfig config) {
        match_ = std::make_unique<MatchHarness>(config);
        ASSERT_TRUE(match_->RunUntil(MatchStep::FirstTurn));
        saved_ = TurnGraphServices::Get();
        TurnGraphServices& s = TurnGraphServices::Get();
        s.drawRequest = [] { return std::make_shared<Marker>("draw"); };
        s.endTurnRequest = [] { return std::make_shared<Marker>("endTurn"); };
        s.phaseStartUIRequest = [](int phase) {
            return std::make_shared<Marker>("phaseRequest " + std::to_string(phase));
        };
        // The flag tells whose phase is announced and becomes part of the label, so a swapped side
        // shows up as a plain string difference.
        s.phaseStartUIAction = [](int phase, bool self) {
            return std::make_shared<Marker>("phaseAction " + std::to_string(phase) +
                                            (self ? " self" : " other"));
        };
        s.changeRoundEffectModeRequest = [](RoundEffectMode m) {
            return std::make_shared<Marker>("mode " + std::string(RoundEffectModeName(m)));
        };
        log_.Clear();  // what the start logged is not these tests' concern
    }

    GameManager& gm() { return match_->game(); }
    // Reads the pending queue in order without running or removing anything, so entries pile up
    // over a test unless it clears them.
    std::vector<std::string> Queued() {
        std::vector<std::string> out;
        for (auto& a : gm().pendingActions) out.push_back(a->TypeName());
        return out;
    }
    // Evaluates on the probe node, so a condition can be tested without restarting or advancing
    // the graph.
    bool Check(const std::string& condition) { return node().CheckCondition(condition); }
    // Adds the probe on first use and keeps its address. It then sits in graph_ as an unconnected
    // node that Restart could pick as the start, so tests that step graph_ or clear its nodes must
    // not call this or Check.
    PhaseNode& node() {
        if (!probe_) probe_ = &graph_.AddNode("Probe");
        return *probe_;
    }

    std::unique_ptr<MatchHarness> match_;
    TurnGraph graph_;
    PhaseNode* probe_ = nullptr;
    TurnGraphServices saved_;
    kyx::test::LogCapture log_;
    std::vector<std::string> errors() const { return log_.Texts(kyx::LogLevel::Error); }
};

TEST_F(GraphTest, ConditionPrecedenceAndNegation) {
    // draws0 = 0, draws1 = 0, draws2 = 1 in a fresh turn control.
    gm().turnControl = std::make_unique<TurnControl>();
    struct Case {
        const char* expression;
        bool expected;
    };
    // The fourth-from-last rows and their neighbours separate the possible groupings.
    // "NoDraws0||NoDraws1&&NoDraws2" is (true || true) && false, so false, where the C++ order
    // would give true. "!NoDraws2||NoDraws0" is (!false) || true, so true, where negating the
    // whole would give false.
    const Case cases[] = {
        {"default", true},
        {"NoDraws0", true},
        {"NoDraws2", false},
        {"!NoDraws2", true},
        // "&&" binds more loosely than "||": (a || b) && c.
        {"NoDraws0||NoDraws1&&NoDraws2", false},
        {"NoDraws2||NoDraws0&&NoDraws1", true},
        // "!" applies to one name: (!a) || b.
        {"!NoDraws2||NoDraws0", true},
        {"!NoDraws0||NoDraws2", false},
        {"NoDraws0&&NoDraws1&&!NoDraws2", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.expression), c.expected) << c.expression;
    // An unknown name also evaluates to false, so the rows expecting false prove something only if
    // no name was reported as missing.
    EXPECT_TRUE(errors().empty());
}

TEST_F(GraphTest, UnknownConditionIsFalseAndLogged) {
    EXPECT_FALSE(Check("NoSuchThing"));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0], "Condition NoSuchThing does not exist");
}

// A read returns the stored flag and then inverts it: false is returned and true stored, then true
// is returned and false stored. Evaluating such a condition an extra time therefore changes the
// next answer.
TEST_F(GraphTest, InterruptTurnFlagFlipsOnEveryRead) {
    EXPECT_FALSE(Check("OppInterruptTurn_TurnEnd"));
    EXPECT_TRUE(Check("OppInterruptTurn_TurnEnd"));
    EXPECT_FALSE(Check("OppInterruptTurn_TurnEnd"));
    // The game-end moment reads the match's game-end control.
    gm().gameEndTurnControl->opponentInterruptTurn = true;
    EXPECT_TRUE(Check("OppInterruptTurn_GameEnd"));
    // The read returned true and left false behind, which shows that the flip lands on the
    // game-end control and not on the current turn's.
    EXPECT_FALSE(gm().gameEndTurnControl->opponentInterruptTurn);
}

TEST_F(GraphTest, SkipsAndMissingInterruptionCards) {
    TurnControl& tc = *gm().turnControl;
    // Nobody holds an interruption card: every moment is finished without a skip.
    EXPECT_TRUE(Check("IRFXMomentFinished_MovePhaseEnd"));
    EXPECT_FALSE(Check("SkippedIRFX_MovePhaseEnd"));
    // Gives one interruption card to the local player, for the end of the move phase in turn 1
    // only. The opponent has none, so the two sides' conditions must now differ.
    TurnGraphServices::Get().hasInterruptionCard = [this](const std::string& player, InterruptionMoment m,
                                                          int turn) {
        return player == match_->hub().localName && m == InterruptionMoment::MovePhaseEnd && turn == 1;
    };
    EXPECT_FALSE(Check("NoIRFX_MovePhaseEnd"));
    EXPECT_TRUE(Check("NoOppIRFX_MovePhaseEnd"));
    EXPECT_FALSE(Check("IRFXMomentFinished_MovePhaseEnd"));
    // A moment is finished for a player who holds a card only once that player has skipped it.
    // BothSkipped stays false after this line because it also needs the opponent's own flag.
    tc.skippedInterrupt[static_cast<size_t>(InterruptionMoment::MovePhaseEnd)] = true;
    EXPECT_TRUE(Check("IRFXMomentFinished_MovePhaseEnd"));
    EXPECT_FALSE(Check("BothSkippedIRFX_MovePhaseEnd"));
    tc.opponentSkippedInterrupt[static_cast<size_t>(InterruptionMoment::MovePhaseEnd)] = true;
    EXPECT_TRUE(Check("BothSkippedIRFX_MovePhaseEnd"));
    // A moment that does not parse is refused as the loader refuses it, whatever TurnStart holds.
    tc.skippedInterrupt[0] = true;
    EXPECT_FALSE(Check("SkippedIRFX_Whenever"));
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Condition SkippedIRFX_Whenever names no interruption moment"});
}

// The same condition name reads a different list depending on whose turn it is. One card is put in
// the TurnEnd2 list only, so "NoRFX_TurnEnd1" holds in turn 1 and fails in turn 2.
TEST(TurnGraphComputer, RoundEffectListsOfTheComputerTurnAreItsOwn) {
    MatchConfig config;
    config.opponent = OpponentKind::Computer;
    MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    TurnGraph graph;
    PhaseNode& probe = graph.AddNode("Probe");
    GameManager& gm = match.game();
    FactionCard pending;
    auto* list = match.roundEffects().PendingList(RoundEffectMode::TurnEnd2, gm.round);
    ASSERT_NE(list, nullptr);
    list->push_back(&pending);
    gm.turn = 1;
    EXPECT_TRUE(probe.CheckCondition("NoRFX_TurnEnd1"));
    gm.turn = 2;  // the computer's turn asks for TurnEnd2
    EXPECT_FALSE(probe.CheckCondition("NoRFX_TurnEnd1"));
    // The card is a local declared after the match, so it is destroyed first. Emptying the list
    // keeps the match from holding a pointer to a dead object while it shuts down.
    list->clear();
}

TEST_F(GraphTest, BranchChoice) {
    gm().turnControl = std::make_unique<TurnControl>();
    // Rebuilds graph_ from scratch as one "From" node with a target "To<i>" for each check, then
    // takes a single branch and returns the node reached. Checks and ports are matched by index,
    // so both lists must grow together.
    auto build = [this](std::vector<std::pair<std::string, std::vector<std::string>>> checks) {
        TurnGraph& g = graph_;
        g.nodes.clear();
        g.current = nullptr;
        PhaseNode& from = g.AddNode("From");
        for (size_t i = 0; i < checks.size(); ++i) {
            from.conditionChecks.push_back({checks[i].first, checks[i].second});
            from.checkPorts.push_back(std::make_unique<PhaseNode::Port>());
            PhaseNode& to = g.AddNode("To" + std::to_string(i));
            from.Connect(*from.checkPorts.back(), to);
        }
        // Every "To" node has its input connected, which leaves "From" as the one node Restart can
        // choose.
        g.Restart();
        return g.CheckConditionAdvancePhase();
    };
    // The first true non-default check wins wherever the default stands; its actions run.
    PhaseNode* taken = build({{"default", {"AddDraw0"}}, {"NoDraws2", {}}, {"NoDraws0", {"AddDraw1"}}});
    // The default stands first and NoDraws2 is false, so the third check wins. Its AddDraw1 runs
    // and the default's AddDraw0 does not, which shows that only the taken branch acts.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name(), "To2");
    EXPECT_EQ(gm().turnControl->draws1, 1);
    EXPECT_EQ(gm().turnControl->draws0, 0);
    // Nothing true: the default.
    taken = build({{"NoDraws2", {}}, {"default", {}}});
    // The turn control is shared by all the graphs of this test. The draw added above changed
    // draws1 only, and the remaining checks read draws0 and draws2, so their results are
    // unaffected.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name(), "To1");
    // A true check whose port is missing stops the search and falls back to the default.
    graph_.nodes.clear();
    PhaseNode& from = graph_.AddNode("From");
    PhaseNode& to = graph_.AddNode("ToDefault");
    from.conditionChecks = {{"NoDraws0", {}}, {"default", {}}};
    // The null entry keeps the ports aligned with the checks: index 0 belongs to NoDraws0, which
    // is true, and index 1 to the default.
    from.checkPorts.push_back(nullptr);
    from.checkPorts.push_back(std::make_unique<PhaseNode::Port>());
    from.Connect(*from.checkPorts[1], to);
    graph_.Restart();
    EXPECT_EQ(graph_.CheckConditionAdvancePhase(), &to);
    // No true check and no default: logged, the graph ends.
    log_.Clear();
    EXPECT_EQ(build({{"NoDraws2", {}}}), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"Phase From No condition was met"});
}

TEST_F(GraphTest, StepsRunActionsAndEndOnLoopsAndOpenPorts) {
    // Start (no input) -> Draw -> Draw (itself): the link back ends the graph after Draw's step.
    PhaseNode& start = graph_.AddNode("Start");
    PhaseNode& draw = graph_.AddNode("Draw");
    // The counter goes from 0 to 1 here, and Draw's two DoDraw1 actions then take it to -1, one
    // queued draw for each.
    start.action = {"CreateTurnControl", "AddDraw1"};
    draw.action = {"DoDraw1", "DoDraw1"};
    start.Connect(*start.output, draw);
    draw.Connect(*draw.output, draw);
    // Restart takes the first node in stored order with an unconnected input.
    graph_.Restart();
    // Start is chosen because its input is free; Draw's input is taken twice, by Start and by
    // itself. A probe node added earlier would have been chosen instead, so this test never calls
    // node().
    EXPECT_EQ(graph_.current, &start);
    graph_.DoActionsAdvancePhase();
    EXPECT_EQ(graph_.current, &draw);
    EXPECT_EQ(gm().turnControl->draws1, 1);
    graph_.DoActionsAdvancePhase();
    EXPECT_EQ(graph_.current, nullptr);
    // Spending past zero still queues a draw: graphs test the counter first.
    EXPECT_EQ(gm().turnControl->draws1, -1);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Marker draw", "Marker draw"}));
    graph_.DoActionsAdvancePhase();  // an ended graph does nothing
    EXPECT_EQ(Queued().size(), 2u);
}

TEST_F(GraphTest, ActionVocabulary) {
    // Starts from a known counter, so the single DoDraw2 below must leave -1.
    gm().turnControl->draws2 = 0;
    struct Case {
        const char* action;
        std::vector<std::string> queued;
    };
    // "ChangePhaseUI_4_extra" shows that fields after the phase number are ignored.
    // ChangeDrawPhase_2 queues nothing because it only sets a field, which is checked after the
    // loop.
    const Case cases[] = {
        {"EndTurn", {"Marker endTurn"}},
        {"ChangePhaseUI_2", {"Marker phaseRequest 2"}},
        {"ChangePhaseUI_4_extra", {"Marker phaseRequest 4"}},
        {"RFXMode_TurnSt1", {"Marker mode TurnSt1"}},
        {"RFXMode_Nonsense", {}},
        {"DoDraw2", {"Marker draw"}},
        {"ChangeDrawPhase_2", {}},
        {"NoSuchAction", {}},
    };
    for (const Case& c : cases) {
        // Each row expects the complete queue, so what the previous row queued has to go first.
        gm().pendingActions.clear();
        node().DoAction(c.action);
        EXPECT_EQ(Queued(), c.queued) << c.action;
    }
    EXPECT_EQ(gm().turnControl->drawPhase, 2);
    EXPECT_EQ(gm().turnControl->draws2, -1);
    // The log is not cleared between rows, so this also proves that the other six words logged
    // nothing, and that errors keep the order of the rows.
    EXPECT_EQ(errors(), (std::vector<std::string>{"Action RFXMode_Nonsense names no round-effect mode",
                                                  "Action NoSuchAction does not exist"}));
}

// The loader accepts exactly what runs: a word the load check refuses logs the same fault when a
// graph built by hand runs it, and one it accepts runs without an error.
TEST_F(GraphTest, LoadCheckAndRunAgree) {
    struct Case {
        const char* word;
        // The text after the word in the logged message: "AddDraw3" with "does not exist" must
        // give exactly "Action AddDraw3 does not exist".
        const char* fault;  // "" when the word is accepted
    };
    const Case actions[] = {
        {"ChangeDrawPhase_1", ""},
        {"ChangeDrawPhase_3", "names no draw phase (0 to 2)"},
        {"ChangePhaseUI_4_extra", ""},
        {"ChangePhaseUI_x", "names no phase"},
        {"InterruptRFX_TurnEnd", ""},
        {"OppInterruptRFX_Lunch", "names no interruption moment"},
        {"TutorialAction_1_2", "needs one lesson text index"},
        {"ShowCommunityCard_c01", "needs a card id and a second field"},
        {"ShowRandomInRow_7_x", "names no board row (0 to 6)"},
        {"AddDraw1", ""},
        {"AddDraw3", "does not exist"},
    };
    for (const Case& c : actions) {
        log_.Clear();
        std::string why;
        // An empty fault string starts with the terminating zero, so the comparison means "this
        // word should be accepted". The reason from the load check is printed if the two disagree.
        EXPECT_EQ(IsKnownNodeAction(c.word, &why), *c.fault == 0) << c.word << ": " << why;
        node().DoAction(c.word);
        if (*c.fault)
            EXPECT_EQ(errors(), std::vector<std::string>{std::string("Action ") + c.word + " " + c.fault});
        else
            EXPECT_TRUE(errors().empty()) << c.word;
    }
    const Case conditions[] = {
        {"CardsInRow_6", ""},
        {"CardsInRow_7", "names no board row (0 to 6)"},
        {"NoRFX_TurnSt1", ""},
        {"NoRFX_Later", "names no round-effect list"},
        {"SkippedIRFX_GameEnd", ""},
        {"NoIRFX_Lunch", "names no interruption moment"},
        {"NotShowedTutorial_2_5", "needs one lesson text index"},
        {"NoDraws3", "does not exist"},
    };
    for (const Case& c : conditions) {
        log_.Clear();
        std::string why;
        EXPECT_EQ(IsKnownCondition(c.word, &why), *c.fault == 0) << c.word << ": " << why;
        // Evaluated whether or not the load check accepted the word. For an accepted word the
        // result itself depends on the match, so only the absence of errors is tested.
        bool holds = Check(c.word);
        if (*c.fault) {
            EXPECT_FALSE(holds) << c.word;
            EXPECT_EQ(errors(), std::vector<std::string>{std::string("Condition ") + c.word + " " + c.fault});
        } else {
            EXPECT_TRUE(errors().empty()) << c.word;
        }
    }
}

// In the computer's turn the announcement is queued as a finished action, while the same word in
// ActionVocabulary goes through the request maker. This test is outside the fixture, so it saves
// and restores the services itself.
TEST(TurnGraphComputer, PhaseAnnouncementOfTheComputerIsQueuedDirectly) {
    MatchConfig config;
    config.opponent = OpponentKind::Computer;
    MatchHarness match(config);
    ASSERT_TRUE(match.RunUntil(MatchStep::FirstTurn));
    TurnGraphServices saved = TurnGraphServices::Get();
    TurnGraphServices::Get().phaseStartUIAction = [](int phase, bool self) {
        return std::make_shared<Marker>("phaseAction " + std::to_string(phase) + (self ? " self" : " other"));
    };
    TurnGraph graph;
    match.game().turn = 2;
    match.game().pendingActions.clear();
    graph.AddNode("Probe").DoAction("ChangePhaseUI_1");
    ASSERT_EQ(match.game().pendingActions.size(), 1u);
    EXPECT_EQ(match.game().pendingActions[0]->TypeName(), "Marker phaseAction 1 other");
    TurnGraphServices::Get() = saved;
}

TEST_F(GraphTest, StartingCardGrantsMovementsAndFactionDraws) {
    CardManager& board = match_->board();
    ASSERT_FALSE(board.cardsOnBoard[3].empty());
    CommunityCard* card = board.cardsOnBoard[3].front();
    // Movements are indexed by kind: two of kind 1 and one of kind 7. The array must arrive in the
    // turn control unchanged.
    card->properties.movements = {0, 2, 0, 0, 0, 0, 0, 1};
    card->properties.factionDraws = 1;
    std::vector<std::pair<int, bool>> lit;
    TurnGraphServices::Get().lightPhase = [&lit](int phase, bool local) { lit.emplace_back(phase, local); };
    gm().turn = 1;
    TurnControl& tc = *gm().turnControl;
    tc.SetStartingCard(card);
    EXPECT_EQ(tc.startingCard, card);
    EXPECT_EQ(tc.startingCardMovements, (std::array<int, 8>{0, 2, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(tc.startingCardHasFaction);
    EXPECT_TRUE(Check("Faction"));
    // The order and the repetition both count: phase 2 is lit twice and then phase 4 once, each
    // for the local player because turn is 1.
    EXPECT_EQ(lit, (std::vector<std::pair<int, bool>>{{2, true}, {2, true}, {4, true}}));
    tc.drawPhase = 1;
    tc.draws1 = 3;
    EXPECT_EQ(tc.GetDrawsByPhase(), 3);
    // GetDrawsByPhase picks the counter that drawPhase names, so phase 1 gave draws1 = 3. A phase
    // without a counter gives 0.
    tc.drawPhase = 7;
    EXPECT_EQ(tc.GetDrawsByPhase(), 0);
}

// A lesson word with exactly two fields loses the first, so "TutorialAction_3_7" becomes
// "TutorialAction_7", the one-index form the load check asks for. Words with one or three fields
// stay as they are.
TEST(TurnGraphAuthoring, CleansLessonArgumentsOfExactlyTwoFields) {
    TurnGraph graph;
    PhaseNode& node = graph.AddNode("Lesson");
    node.action = {"TutorialAction_3_7", "TutorialAction_7", "TutorialAction_1_2_3", "EndTurn"};
    // Covers a check's own condition as well as the actions attached to it; both have to be
    // rewritten.
    node.conditionChecks = {{"NotShowedTutorial_2_5", {"TutorialAction_4_9"}}, {"default", {}}};
    graph.CleanTutorialActions();
    graph.CleanTutorialShowConditions();
    EXPECT_EQ(node.action, (std::vector<std::string>{"TutorialAction_7", "TutorialAction_7",
                                                     "TutorialAction_1_2_3", "EndTurn"}));
    EXPECT_EQ(node.conditionChecks[0].condition, "NotShowedTutorial_5");
    EXPECT_EQ(node.conditionChecks[0].action, std::vector<std::string>{"TutorialAction_9"});
}

}  // namespace
