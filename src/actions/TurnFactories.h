#pragma once
// Registers the turn, pacing and end-of-match family: the dispatcher's constructors of its wire
// types and the graph actions that queue its requests. The start-of-match steps of the family
// are TurnMatchSteps.

#include <span>
#include <functional>
#include <string>

#include "src/match/MatchSteps.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> TurnMoveTypes();

void RegisterTurnAndEndMatchFactories();

// The real start-of-match steps: opening redraw, ready exchange, turn-order pick and the wait for
// the other player's choice, and the initial draws of the neutral row.
class TurnMatchSteps : public MatchSteps {
  public:
    TurnMatchSteps();
    // One draw from the top of the deck into the neutral row.
    std::function<ActionPtr()> initialDraw;

    ActionPtr MakeRedrawAction() override;
    ActionPtr MakeWaitForOpponentReady() override;
    ActionPtr MakeInitialDraw() override { return initialDraw ? initialDraw() : nullptr; }
    ActionPtr MakeGenericWaitForOtherPlayer() override;
    ActionPtr MakeTurnOrderPickAction() override;
    ActionPtr MakeSelectedTurnOrderRequest(const std::string& firstPlayerName) override;
};
