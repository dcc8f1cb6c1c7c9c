#pragma once
// Reads a turn graph from its JSON form (docs/turn-graphs.md) and checks it before a match can
// use it: every node action and condition must belong to the vocabulary, every link must name a
// node, every node must be reachable from the start node, and the graph must end its turn (or
// the match). A bad graph is refused with a message naming the node and the fault.

#include <memory>
#include <string>
#include <string_view>

class TurnGraph;

enum class TurnGraphKind {
    Turn,     // rounds 1 to the round limit: must end with "EndTurn"
    GameEnd,  // the game-end round: must end with "EndMatch"
    Lesson,   // lesson graphs: either ending, lesson steps allowed
};

struct TurnGraphLoad {
    std::unique_ptr<TurnGraph> graph;  // null when refused
    std::string error;                 // why it was refused
};

TurnGraphLoad LoadTurnGraph(std::string_view jsonText, TurnGraphKind kind,
                            std::string_view source = "turn graph");
TurnGraphLoad LoadTurnGraphFile(const std::string& path, TurnGraphKind kind);

// Vocabulary checks, shared with tools that write graphs; why tells what is wrong.
bool IsKnownNodeAction(std::string_view action, std::string* why = nullptr);
bool IsKnownCondition(std::string_view expression, std::string* why = nullptr);
