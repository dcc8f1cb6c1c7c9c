#pragma once
// The steps the start of a match queues. They belong to the turn and pacing action family; the
// scene (or a test) provides them. A step that answers null is left out.

#include <string>

#include "src/match/KyXAction.h"

class MatchSteps {
  public:
    virtual ~MatchSteps() = default;
    virtual ActionPtr MakeRedrawAction() { return nullptr; }
    virtual ActionPtr MakeWaitForOpponentReady() { return nullptr; }
    // One community card from the top of the deck into the neutral row.
    virtual ActionPtr MakeInitialDraw() { return nullptr; }
    virtual ActionPtr MakeGenericWaitForOtherPlayer() { return nullptr; }
    virtual ActionPtr MakeTurnOrderPickAction() { return nullptr; }
    virtual ActionPtr MakeSelectedTurnOrderRequest(const std::string& /*firstPlayerName*/) { return nullptr; }
};
