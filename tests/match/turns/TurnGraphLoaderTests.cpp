/*
 * Checks that the turn graph loader accepts well-formed graphs and refuses malformed ones with a
 * message that points at the problem. The accepting tests load the authored asset files and a
 * small inline graph, then inspect the nodes and links that result. The refusals are a table of
 * JSON snippets run through one parameterised test, and the last tests cover the rule for game-end
 * graphs and an unreadable file.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"

namespace {

std::string Asset(const std::string& name) {
    return std::string(KYX_SOURCE_DIR) + "/assets/data/turngraphs/" + name;
}

// Checks only that the shipped graphs load and where they begin. Restart comes before the reads of
// current, which it leaves on the start node, and the null assertions stop the test before a
// dereference.
TEST(TurnGraphLoader, AuthoredGraphsLoad) {
    TurnGraphLoad turn = LoadTurnGraphFile(Asset("standard_turn.json"), TurnGraphKind::Turn);
    ASSERT_TRUE(turn.graph) << turn.error;
    turn.graph->Restart();
    ASSERT_NE(turn.graph->current, nullptr);
    EXPECT_EQ(turn.graph->current->name(), "TurnStart");

    TurnGraphLoad end = LoadTurnGraphFile(Asset("game_end.json"), TurnGraphKind::GameEnd);
    ASSERT_TRUE(end.graph) << end.error;
    end.graph->Restart();
    ASSERT_NE(end.graph->current, nullptr);
    EXPECT_EQ(end.graph->current->name(), "GameEndStart");
}

// The smallest graph here that uses both kinds of link: A and A2 leave through "output", B through
// condition checks. B to A2 and back to B is a loop, which the loader accepts as long as a start
// node exists and each node can be reached.
TEST(TurnGraphLoader, ReadsNodesChecksAndLinks) {
    TurnGraphLoad load = LoadTurnGraph(R"({"name": "T", "nodes": [
        {"name": "A", "action": ["CreateTurnControl"], "output": ["B"]},
        {"name": "B", "conditionChecks": [
            {"condition": "NoDraws0&&!Faction", "action": ["UpdateScoreUI"], "next": ["C"]},
            {"condition": "default", "action": ["DoDraw0"], "next": ["A2"]}]},
        {"name": "A2", "output": ["B"]},
        {"name": "C", "action": ["EndTurn"]}]})",
                                       TurnGraphKind::Turn);
    ASSERT_TRUE(load.graph) << load.error;
    TurnGraph& g = *load.graph;
    EXPECT_EQ(g.name, "T");
    PhaseNode* b = g.FindNode("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->conditionChecks.size(), 2u);
    EXPECT_EQ(b->conditionChecks[1].action, std::vector<std::string>{"DoDraw0"});
    // Ports run parallel to the checks: port 0 carries the "next" of check 0, so it links to C.
    ASSERT_EQ(b->checkPorts.size(), 2u);
    EXPECT_EQ(b->checkPorts[0]->links, std::vector<PhaseNode*>{g.FindNode("C")});
    // The two inputs are the outputs of A and A2. Nothing links to A, which makes it the start
    // node.
    EXPECT_EQ(b->inputConnections, 2);
    EXPECT_EQ(g.FindNode("A")->inputConnections, 0);
}

// One row of the refusal table. The text in what is both the printed value and the source of the
// test name, so it must stay unique once spaces are dropped and words capitalised.
struct BadGraph {
    const char* what;
    const char* json;
    const char* message;  // part of the refusal
};

// Keeps the discovered test names free of addresses.
void PrintTo(const BadGraph& bad, std::ostream* os) {
    *os << bad.what;
}

class TurnGraphLoaderRefuses : public ::testing::TestWithParam<BadGraph> {};

// The source name passed as the third argument has to open the error, so a reader can tell which
// file was refused.
TEST_P(TurnGraphLoaderRefuses, WithAClearMessage) {
    const BadGraph& bad = GetParam();
    TurnGraphLoad load = LoadTurnGraph(bad.json, TurnGraphKind::Turn, "test.json");
    EXPECT_FALSE(load.graph);
    EXPECT_NE(load.error.find(bad.message), std::string::npos) << bad.what << ": " << load.error;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // starts-with test.
    EXPECT_EQ(load.error.rfind("test.json: ", 0), 0u) << load.error;
}

// Macros rather than constants, because the table joins them to neighbouring string literals at
// compile time. START ends with a comma and END does not, so START END fills a node array, and
// rows with their own first node add END alone.
#define START R"({"name": "S", "action": ["CreateTurnControl"], "output": ["E"]},)"
#define END R"({"name": "E", "action": ["EndTurn"]})"

// Some rows break more than one rule, so the expected text also pins which problem gets reported.
// The "unknown top key" graph has no "CreateTurnControl" either, yet the key must be named. In "no
// start node" A and B link to each other, so each has an input and neither can start. In
// "unreachable node" both S and Lost lack inputs, and the one reported is Lost, the later of the
// two.
INSTANTIATE_TEST_SUITE_P(
    BadGraphs, TurnGraphLoaderRefuses,
    ::testing::Values(
        BadGraph{"not json", "{nodes: [", "not valid JSON"},
        BadGraph{"no nodes", R"({"nodes": []})", "\"nodes\" must be a non-empty array"},
        BadGraph{"unknown top key", R"({"nodes": [)" END R"(], "extra": 1})", "unknown key \"extra\""},
        BadGraph{"nameless node", R"({"nodes": [{"action": []}]})", "node 0 has no \"name\""},
        BadGraph{"duplicate name", R"({"nodes": [)" START END "," END "]}", "two nodes are called \"E\""},
        BadGraph{"unknown action",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "Dance"], "output": ["E"]},)" END
                 "]}",
                 "node \"S\": action \"Dance\" does not exist"},
        BadGraph{
            "bad draw phase",
            R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "ChangeDrawPhase_x"], "output": ["E"]},)" END
            "]}",
            "names no draw phase"},
        BadGraph{
            "bad mode",
            R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "RFXMode_TurnSt3"], "output": ["E"]},)" END
            "]}",
            "names no round-effect mode"},
        BadGraph{
            "bad moment",
            R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "InterruptRFX_Lunch"], "output": ["E"]},)" END
            "]}",
            "names no interruption moment"},
        BadGraph{
            "lesson step in a turn graph",
            R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "TutorialAction_2"], "output": ["E"]},)" END
            "]}",
            "belongs in lesson graphs only"},
        BadGraph{"action not a string",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", 3], "output": ["E"]},)" END "]}",
                 "every action must be a string"},
        BadGraph{"unknown condition",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionChecks": [
                     {"condition": "NoDraws0&&Sunny", "next": ["E"]}, {"condition": "default", "next": ["E"]}]},)" END
                 "]}",
                 "condition \"Sunny\" does not exist"},
        BadGraph{"default inside an expression",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionChecks": [
                     {"condition": "default||Faction", "next": ["E"]}, {"condition": "default", "next": ["E"]}]},)" END
                 "]}",
                 "\"default\" cannot be part of"},
        BadGraph{"bad row",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionChecks": [
                     {"condition": "CardsInRow_9", "next": ["E"]}, {"condition": "default", "next": ["E"]}]},)" END
                 "]}",
                 "names no board row"},
        BadGraph{"no default check",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionChecks": [
                     {"condition": "Faction", "next": ["E"]}]},)" END "]}",
                 "has condition checks but no \"default\" check"},
        BadGraph{"two defaults",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionChecks": [
                     {"condition": "default", "next": ["E"]}, {"condition": "default", "next": ["E"]}]},)" END
                 "]}",
                 "more than one \"default\" check"},
        BadGraph{
            "output and checks",
            R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "output": ["E"], "conditionChecks": [
                     {"condition": "default", "next": ["E"]}]},)" END "]}",
            "has both \"output\" and \"conditionChecks\""},
        BadGraph{"misspelt key",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "conditionCheck": []},)" END
                 "]}",
                 "unknown key \"conditionCheck\""},
        BadGraph{"link to nowhere",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "output": ["Nowhere"]},)" END
                 "]}",
                 "links to \"Nowhere\", which is not a node"},
        BadGraph{"link to itself",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl", "EndTurn"], "output": ["S"]}]})",
                 "to itself"},
        BadGraph{"no start node",
                 R"({"nodes": [{"name": "A", "action": ["CreateTurnControl"], "output": ["B"]},
                     {"name": "B", "action": ["EndTurn"], "output": ["A"]}]})",
                 "no start node"},
        BadGraph{"unreachable node", R"({"nodes": [)" START END R"(, {"name": "Lost", "output": ["E"]}]})",
                 "node \"Lost\" cannot be reached"},
        BadGraph{"never ends the turn",
                 R"({"nodes": [{"name": "S", "action": ["CreateTurnControl"], "output": ["E"]},
                     {"name": "E", "action": ["UpdateScoreUI"]}]})",
                 "no node runs \"EndTurn\""},
        BadGraph{"no turn control", R"({"nodes": [{"name": "S", "output": ["E"]},)" END "]}",
                 "must run \"CreateTurnControl\""}),
    [](const ::testing::TestParamInfo<BadGraph>& info) {
        // GoogleTest wants parameter names that are unique, not empty and free of spaces, so the
        // description is turned into camel case: "output and checks" becomes "OutputAndChecks".
        std::string name;
        bool upper = true;
        for (const char* c = info.param.what; *c; ++c) {
            // The cast matters because the character functions are undefined for negative char
            // values.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                upper = false;
            } else {
                // A dropped character capitalises the next one kept, so word boundaries stay
                // visible in the name.
                upper = true;
            }
        }
        return name;
    });

// The kind decides which closing action is required: "EndTurn" is a known action but does not
// satisfy a game-end graph. The second load differs only in that action and passes, which also
// shows that this kind needs no "CreateTurnControl" and that a single node is enough.
TEST(TurnGraphLoader, GameEndGraphsMustEndTheMatch) {
    TurnGraphLoad load =
        LoadTurnGraph(R"({"nodes": [{"name": "S", "action": ["EndTurn"]}]})", TurnGraphKind::GameEnd);
    EXPECT_FALSE(load.graph);
    EXPECT_NE(load.error.find("no node runs \"EndMatch\""), std::string::npos) << load.error;
    EXPECT_TRUE(
        LoadTurnGraph(R"({"nodes": [{"name": "S", "action": ["EndMatch"]}]})", TurnGraphKind::GameEnd).graph);
}

// The failure has to come back as an error in the result, like a malformed graph, and not as an
// exception.
TEST(TurnGraphLoader, MissingFileIsRefused) {
    TurnGraphLoad load = LoadTurnGraphFile("/nonexistent/graph.json", TurnGraphKind::Turn);
    EXPECT_FALSE(load.graph);
    EXPECT_NE(load.error.find("cannot be read"), std::string::npos);
}

}  // namespace
