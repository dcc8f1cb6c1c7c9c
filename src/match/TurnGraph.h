#pragma once
// A turn as data: a graph of PhaseNodes whose action strings queue the turn's requests and whose
// condition checks choose the next node. The match loop restarts the graph at each turn this
// client drives and performs one step whenever the match queue is empty.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TurnGraph;

class PhaseNode {
  public:
    struct Connection {};  // port marker
    struct ConditionCheck {
        std::string condition;  // an expression, or "default"
        std::vector<std::string> action;
    };
    // The nodes one output port leads to, in connection order.
    struct Port {
        std::vector<PhaseNode*> links;
    };

    PhaseNode(TurnGraph& graph, std::string name) : graph_(graph), name_(std::move(name)) {}
    virtual ~PhaseNode() = default;

    std::vector<std::string> action;
    std::vector<ConditionCheck> conditionChecks;
    // "output": the default port; checkPorts[i]: "conditionChecks i". A missing port is null.
    std::unique_ptr<Port> output = std::make_unique<Port>();
    std::vector<std::unique_ptr<Port>> checkPorts;
    // How many connections reach the input port.
    int inputConnections = 0;

    const std::string& name() const { return name_; }
    TurnGraph& graph() const { return graph_; }

    void DoActions();
    void DoAction(const std::string& action);
    bool CheckCondition(std::string_view condition);
    // Chooses the outgoing branch, runs its actions and triggers the nodes behind it.
    void CheckConditionAdvancePhase();
    virtual void Trigger();

    // Links this node's port to another node's input.
    void Connect(Port& from, PhaseNode& to);

  private:
    void TakePort(Port* port, const std::vector<std::string>* actions);
    void LogNoCondition() const;

    TurnGraph& graph_;
    std::string name_;
};

class TurnGraph {
  public:
    virtual ~TurnGraph() = default;

    std::string name;
    std::vector<std::unique_ptr<PhaseNode>> nodes;  // stored order
    PhaseNode* current = nullptr;

    PhaseNode& AddNode(std::string nodeName);
    PhaseNode* FindNode(std::string_view nodeName) const;

    // current := the first node whose input is unconnected; null when there is none.
    virtual void Restart();
    // One step: the current node's actions, then the transition; nothing once ended.
    virtual void DoActionsAdvancePhase();
    // The transition of the current node; the new current node, or null when the graph ended.
    PhaseNode* CheckConditionAdvancePhase();

    // Authoring utilities for lesson graphs: "TutorialAction_a_b" -> "TutorialAction_b",
    // "NotShowedTutorial_a_b" -> "NotShowedTutorial_b".
    void CleanTutorialActions();
    void CleanTutorialShowConditions();
};
