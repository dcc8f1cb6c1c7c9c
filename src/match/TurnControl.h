#pragma once
// Draw bookkeeping of a turn and of the game-end round, and the graph a turn runs through. The
// match loop only grants extra draws and restarts and steps the graphs.

#include <array>

class TurnControl {
public:
    int drawPhase = 0;
    int draws0 = 0;
    int draws1 = 0;
    int draws2 = 0;
    std::array<bool, 5> skippedInterrupt{};
    virtual ~TurnControl() = default;
};

class EOGTurnControl {
public:
    int draws = 0;
    bool skippedInterrupt = false;
    virtual ~EOGTurnControl() = default;
};

// An editor-made graph of action strings and conditions.
class TurnGraph {
public:
    virtual ~TurnGraph() = default;
    virtual void Restart() = 0;
    // Runs the current node's actions and moves on.
    virtual void DoActionsAdvancePhase() = 0;
};
