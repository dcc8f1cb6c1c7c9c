/*
 * Turns JSON text into a TurnGraph, or refuses it with one error text that names the source.
 * LoadTurnGraph parses the text and hands it to Reader, which creates the nodes, fills and links
 * them, and finally checks the shape of the whole graph. The first fault throws a Refusal, which
 * LoadTurnGraph catches, so the caller gets either a complete graph or a null one with an error,
 * never a half-built graph.
 */
#include "src/match/TurnGraphLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphWords.h"

using nlohmann::json;

namespace {

// Returns false so that a check can report and fail in one statement; why may be null when the
// caller wants only the answer.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

bool KnownConditionName(std::string_view c, std::string* why) {
    std::string fault;
    if (TurnGraphWords::CheckCondition(c, &fault)) return true;
    return Fail(why, "condition \"" + std::string(c) + "\" " + fault);
}

}  // namespace

bool IsKnownNodeAction(std::string_view a, std::string* why) {
    std::string fault;
    if (TurnGraphWords::CheckAction(a, &fault)) return true;
    return Fail(why, "action \"" + std::string(a) + "\" " + fault);
}

// Follows the splitting order of PhaseNode::CheckCondition, so what passes here is read the same
// way at run time. Names are checked without evaluating them, so each alternative of an "||" is
// looked at.
bool IsKnownCondition(std::string_view expression, std::string* why) {
    if (expression == "default") return true;
    if (expression.empty()) return Fail(why, "an empty condition");
    if (expression.find('/') != std::string_view::npos)
        return Fail(why, "condition \"" + std::string(expression) + "\" contains \"/\"");
    // "&&" splits first, then "||"; "!" negates a single name.
    std::vector<std::string_view> parts;
    std::string_view rest = expression;
    auto split = [](std::string_view text, std::string_view sep, std::vector<std::string_view>& out) {
        size_t start = 0;
        while (true) {
            size_t at = text.find(sep, start);
            // The last piece is pushed even when empty, so "A&&" gives "A" and "", and the empty
            // part is refused below.
            out.push_back(
                text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) return;
            start = at + sep.size();
        }
    };
    std::vector<std::string_view> ands;
    split(rest, "&&", ands);
    // "A&&B||C" becomes "A" and "B||C", then the flat list A, B, C; the operators no longer matter
    // for checking names.
    for (std::string_view part : ands) split(part, "||", parts);
    for (std::string_view part : parts) {
        while (!part.empty() && part.front() == '!') part.remove_prefix(1);
        // Tested after the "!" signs are stripped, so "!default" is refused as well.
        // PhaseNode::CheckCondition would take the word as true inside a larger expression.
        if (part == "default")
            return Fail(why, "\"default\" cannot be part of \"" + std::string(expression) + "\"");
        if (part.empty()) return Fail(why, "condition \"" + std::string(expression) + "\" has an empty part");
        if (!KnownConditionName(part, why)) return false;
    }
    return true;
}

namespace {

struct Refusal {
    std::string text;
};

// Serves one Read call. source_ is a view, so the text behind it has to outlive the Reader.
class Reader {
  public:
    Reader(std::string_view source, TurnGraphKind kind) : source_(source), kind_(kind) {}

    std::unique_ptr<TurnGraph> Read(const json& doc) {
        if (!doc.is_object()) Refuse("the document is not a JSON object");
        // Unknown keys are refused, so a misspelt "name" is reported instead of being passed over.
        for (auto& [key, _] : doc.items())
            if (key != "name" && key != "nodes") Refuse("unknown key \"" + key + "\" at the top level");
        auto graph = std::make_unique<TurnGraph>();
        if (doc.contains("name")) graph->name = Text(doc["name"], "the graph's \"name\"");
        if (!doc.contains("nodes") || !doc["nodes"].is_array() || doc["nodes"].empty())
            Refuse("\"nodes\" must be a non-empty array");
        const json& nodes = doc["nodes"];
        // First pass: names, so links can point forward.
        for (size_t i = 0; i < nodes.size(); ++i) {
            const json& n = nodes[i];
            if (!n.is_object() || !n.contains("name"))
                Refuse("node " + std::to_string(i) + " has no \"name\"");
            std::string name = Text(n["name"], "the name of node " + std::to_string(i));
            if (name.empty()) Refuse("node " + std::to_string(i) + " has an empty name");
            // Links are resolved by name and FindNode returns the first match, so a second node of
            // that name could never be a target.
            if (graph->FindNode(name)) Refuse("two nodes are called \"" + name + "\"");
            graph->AddNode(name);
        }
        // AddNode appends, so nodes[i] in the JSON and graph->nodes[i] are the same node.
        for (size_t i = 0; i < nodes.size(); ++i) ReadNode(nodes[i], *graph->nodes[i], *graph);
        // Has to come last: the start node is found by input counts, which are final only after
        // every link is read.
        CheckShape(*graph);
        return graph;
    }

  private:
    [[noreturn]] void Refuse(const std::string& why) const {
        throw Refusal{std::string(source_) + ": " + why};
    }

    std::string Text(const json& value, const std::string& what) const {
        if (!value.is_string()) Refuse(what + " must be a string");
        return value.get<std::string>();
    }

    std::vector<std::string> Actions(const json& list, const std::string& where) const {
        if (!list.is_array()) Refuse(where + ": \"action\" must be an array of strings");
        std::vector<std::string> out;
        for (const json& a : list) {
            std::string text = Text(a, where + ": every action");
            std::string why;
            if (!IsKnownNodeAction(text, &why)) Refuse(where + ": " + why);
            if (kind_ != TurnGraphKind::Lesson && TurnGraphWords::IsLessonOnly(text))
                Refuse(where + ": action \"" + text + "\" belongs in lesson graphs only");
            out.push_back(std::move(text));
        }
        return out;
    }

    void Link(const json& list, PhaseNode& from, PhaseNode::Port& port, TurnGraph& graph,
              const std::string& where) {
        if (!list.is_array()) Refuse(where + " must be an array of node names");
        // Targets are linked in list order, and at run time the last one becomes current.
        for (const json& target : list) {
            std::string name = Text(target, where + ": every link");
            PhaseNode* to = graph.FindNode(name);
            if (!to) Refuse(where + " links to \"" + name + "\", which is not a node of this graph");
            // TurnGraph takes an unchanged current as the end of the graph, so a node linked to
            // itself would not repeat.
            if (to == &from)
                Refuse(where + " links node \"" + name + "\" to itself, which would end the turn there");
            from.Connect(port, *to);
        }
    }

    void ReadNode(const json& n, PhaseNode& node, TurnGraph& graph) {
        const std::string where = "node \"" + node.name() + "\"";
        for (auto& [key, _] : n.items())
            if (key != "name" && key != "action" && key != "output" && key != "conditionChecks")
                Refuse(where + " has an unknown key \"" + key + "\"");
        if (n.contains("action")) node.action = Actions(n["action"], where);
        const bool hasChecks = n.contains("conditionChecks");
        if (hasChecks && n.contains("output"))
            Refuse(where +
                   " has both \"output\" and \"conditionChecks\"; a node with checks never uses its output");
        if (n.contains("output")) Link(n["output"], node, *node.output, graph, where + " \"output\"");
        // A node without checks and without an output is allowed: the graph ends there.
        if (!hasChecks) return;
        const json& checks = n["conditionChecks"];
        if (!checks.is_array() || checks.empty())
            Refuse(where + ": \"conditionChecks\" must be a non-empty array");
        int defaults = 0;
        for (size_t i = 0; i < checks.size(); ++i) {
            const json& c = checks[i];
            const std::string at = where + " check " + std::to_string(i);
            if (!c.is_object()) Refuse(at + " is not an object");
            for (auto& [key, _] : c.items())
                if (key != "condition" && key != "action" && key != "next")
                    Refuse(at + " has an unknown key \"" + key + "\"");
            if (!c.contains("condition")) Refuse(at + " has no \"condition\"");
            PhaseNode::ConditionCheck check;
            check.condition = Text(c["condition"], at + ": \"condition\"");
            std::string why;
            if (!IsKnownCondition(check.condition, &why)) Refuse(at + ": " + why);
            // The counter goes up only for a default check, so the second one is refused; the test
            // after the loop catches a list with none.
            if (check.condition == "default" && ++defaults > 1)
                Refuse(where + " has more than one \"default\" check");
            if (c.contains("action")) check.action = Actions(c["action"], at);
            node.conditionChecks.push_back(std::move(check));
            // Each check gets a port even without "next", which keeps checkPorts[i] in step with
            // conditionChecks[i]. An empty port runs the check's actions and ends the graph; a
            // null one would send PhaseNode on to the default.
            node.checkPorts.push_back(std::make_unique<PhaseNode::Port>());
            if (c.contains("next")) Link(c["next"], node, *node.checkPorts.back(), graph, at + " \"next\"");
        }
        // With no default, a step in which all checks fail would log an error and end the graph.
        if (defaults == 0) Refuse(where + " has condition checks but no \"default\" check");
    }

    void CheckShape(TurnGraph& graph) const {
        PhaseNode* start = nullptr;
        // The same choice as TurnGraph::Restart: the first node in stored order with no incoming
        // link.
        for (auto& node : graph.nodes)
            if (node->inputConnections == 0) {
                start = node.get();
                break;
            }
        if (!start) Refuse("no start node: every node has an incoming link");
        // Everything must be reachable from the start node.
        std::set<const PhaseNode*> seen{start};
        std::vector<const PhaseNode*> todo{start};
        auto visit = [&](const PhaseNode::Port* port) {
            if (!port) return;
            // insert reports whether the node is new, so each is queued once and a graph with
            // loops still finishes.
            for (const PhaseNode* next : port->links)
                if (seen.insert(next).second) todo.push_back(next);
        };
        bool ends = false;
        const char* ending = kind_ == TurnGraphKind::GameEnd ? "EndMatch" : "EndTurn";
        // A turn graph needs "EndTurn" and a game-end graph "EndMatch"; a lesson may use either.
        auto endsHere = [&](const std::vector<std::string>& actions) {
            for (const auto& a : actions)
                if (a == ending || (kind_ == TurnGraphKind::Lesson && (a == "EndTurn" || a == "EndMatch")))
                    ends = true;
        };
        while (!todo.empty()) {
            const PhaseNode* node = todo.back();
            todo.pop_back();
            endsHere(node->action);
            for (const auto& c : node->conditionChecks) endsHere(c.action);
            if (node->conditionChecks.empty()) visit(node->output.get());
            for (const auto& port : node->checkPorts) visit(port.get());
        }
        // This also catches a second node without incoming links, since nothing leads to it.
        for (auto& node : graph.nodes)
            if (!seen.count(node.get()))
                Refuse("node \"" + node->name() + "\" cannot be reached from the start node \"" +
                       start->name() + "\"");
        if (!ends)
            Refuse(std::string("no node runs \"") + ending + "\", so the " +
                   (kind_ == TurnGraphKind::GameEnd ? "match" : "turn") + " would never end");
        // The action must stand in the start node's own list; one in its checks does not count.
        if (kind_ == TurnGraphKind::Turn &&
            std::find(start->action.begin(), start->action.end(), "CreateTurnControl") == start->action.end())
            Refuse("the start node \"" + start->name() + "\" must run \"CreateTurnControl\"");
    }

    std::string_view source_;
    TurnGraphKind kind_;
};

}  // namespace

TurnGraphLoad LoadTurnGraph(std::string_view jsonText, TurnGraphKind kind, std::string_view source) {
    TurnGraphLoad result;
    std::string refused;
    json doc = kyx::ParseOutsideJson(jsonText, refused);
    if (doc.is_discarded()) {
        result.error = std::string(source) + ": not valid JSON (" + refused + ")";
    } else {
        try {
            result.graph = Reader(source, kind).Read(doc);
        } catch (const Refusal& refusal) {
            result.error = refusal.text;
        }
    }
    // Parse errors and refusals are both logged here.
    if (!result.graph) kyx::Debug::LogError("Turn graph refused: " + result.error);
    return result;
}

TurnGraphLoad LoadTurnGraphFile(const std::string& path, TurnGraphKind kind) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // This failure logs for itself, as LoadTurnGraph is not reached.
        TurnGraphLoad result;
        result.error = path + ": the file cannot be read";
        kyx::Debug::LogError("Turn graph refused: " + result.error);
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadTurnGraph(text.str(), kind, path);
}
