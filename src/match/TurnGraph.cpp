/*
 * Steps through a turn graph. TurnGraph::DoActionsAdvancePhase runs the current node's actions and
 * then lets the node choose a branch, whose actions run before its links are triggered. Triggering
 * only moves the graph's current node, so the next node's own actions wait for the next step. If
 * current has not moved afterwards, the graph has ended and needs Restart.
 */
#include "src/match/TurnGraph.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/match/TurnGraphWords.h"

using kyx::Debug;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Gives at least one part and keeps empty ones: "A&&" yields "A" and "". The parts are views into
// the given text.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace

void PhaseNode::Connect(Port& from, PhaseNode& to) {
    from.links.push_back(&to);
    // Restart finds the start node by this count, so a link added without it could make a later
    // node look like the start.
    to.inputConnections += 1;
}

void PhaseNode::Trigger() {
    graph_.current = this;
}

void PhaseNode::DoActions() {
    for (const std::string& a : action) DoAction(a);
}

void PhaseNode::LogNoCondition() const {
    Debug::LogError("Phase " + name_ + " No condition was met");
}

// A port without links still runs its actions but leaves current unchanged, which ends the graph.
void PhaseNode::TakePort(Port* port, const std::vector<std::string>* actions) {
    if (actions)
        for (const std::string& a : *actions) DoAction(a);
    // Each trigger makes its node current; the last connection wins.
    for (PhaseNode* next : port->links) next->Trigger();
}

void PhaseNode::CheckConditionAdvancePhase() {
    if (conditionChecks.empty()) {
        if (!output) return LogNoCondition();
        return TakePort(output.get(), nullptr);
    }
    auto portOf = [this](size_t i) { return i < checkPorts.size() ? checkPorts[i].get() : nullptr; };
    // The first true check in stored order wins. If it has no port, the later checks are skipped
    // and the default is tried.
    for (size_t i = 0; i < conditionChecks.size(); ++i) {
        const ConditionCheck& check = conditionChecks[i];
        if (check.condition == "default" || !CheckCondition(check.condition)) continue;
        if (Port* port = portOf(i)) return TakePort(port, &check.action);
        break;
    }
    // The default gets its own pass, so it works from any place in the list.
    for (size_t i = 0; i < conditionChecks.size(); ++i) {
        if (conditionChecks[i].condition != "default") continue;
        if (Port* port = portOf(i)) return TakePort(port, &conditionChecks[i].action);
        break;
    }
    LogNoCondition();
}

bool PhaseNode::CheckCondition(std::string_view condition) {
    if (condition == "default") return true;
    // Splitting at "&&" first makes "||" bind tighter, the reverse of C++: "A||B&&C" means (A or
    // B) and C. "!" comes last, so in "!A||B" it negates A alone.
    if (condition.find("&&") != std::string_view::npos) {
        for (std::string_view part : SplitAt(condition, "&&"))
            if (!CheckCondition(part)) return false;
        return true;
    }
    if (condition.find("||") != std::string_view::npos) {
        for (std::string_view part : SplitAt(condition, "||"))
            if (CheckCondition(part)) return true;
        return false;
    }
    if (!condition.empty() && condition.front() == '!') return !CheckCondition(condition.substr(1));
    return TurnGraphWords::RunCondition(condition);
}

void PhaseNode::DoAction(const std::string& a) {
    TurnGraphWords::RunAction(a);
}

// ---- TurnGraph

PhaseNode& TurnGraph::AddNode(std::string nodeName) {
    // Nodes live behind unique_ptr so that the raw pointers in links and current survive growth of
    // the vector.
    nodes.push_back(std::make_unique<PhaseNode>(*this, std::move(nodeName)));
    return *nodes.back();
}

PhaseNode* TurnGraph::FindNode(std::string_view nodeName) const {
    for (const auto& node : nodes)
        if (node->name() == nodeName) return node.get();
    return nullptr;
}

void TurnGraph::Restart() {
    current = nullptr;
    for (const auto& node : nodes)
        if (node->inputConnections == 0) {
            current = node.get();
            return;
        }
}

void TurnGraph::DoActionsAdvancePhase() {
    if (!current) return;
    current->DoActions();
    CheckConditionAdvancePhase();
}

PhaseNode* TurnGraph::CheckConditionAdvancePhase() {
    if (!current) return nullptr;
    PhaseNode* before = current;
    before->CheckConditionAdvancePhase();
    // No branch, an unconnected port or a link back to the node itself: the turn's graph ends.
    if (current == before) current = nullptr;
    return current;
}

namespace {

// "Prefix" + a + "_" + b becomes "Prefix" + b when exactly two fields follow the prefix.
void CleanTwoFields(std::string& text, std::string_view prefix) {
    if (!StartsWith(text, prefix)) return;
    auto fields = TurnGraphWords::Fields(std::string_view(text).substr(prefix.size()));
    // A string already cleaned has one field left and stays as it is, so a second cleanup changes
    // nothing more.
    if (fields.size() != 2) return;
    text = std::string(prefix) + std::string(fields[1]);
}

}  // namespace

void TurnGraph::CleanTutorialActions() {
    for (auto& node : nodes) {
        for (auto& a : node->action) CleanTwoFields(a, "TutorialAction_");
        for (auto& check : node->conditionChecks)
            for (auto& a : check.action) CleanTwoFields(a, "TutorialAction_");
    }
}

void TurnGraph::CleanTutorialShowConditions() {
    for (auto& node : nodes)
        for (auto& check : node->conditionChecks) CleanTwoFields(check.condition, "NotShowedTutorial_");
}
