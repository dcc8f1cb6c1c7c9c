#pragma once
// The test double of a card script: a pending faction card whose script is its action list. Each
// tick runs the head of its list, as the card scripts run theirs, for a person and the computer
// alike; it counts its ticks and its round-effect ticks.
#include "src/match/FactionCard.h"
#include "src/match/KyXAction.h"

namespace kyx::test {

class ScriptCard : public FactionCard {
  public:
    int steps = 0;
    int recSteps = 0;
    void CustomUpdate() override {
        ++steps;
        if (!actions.empty()) {
            ActionPtr head = actions.front();  // the head may leave the list while it runs
            head->CustomUpdate();
        }
    }
    void CustomAIUpdate() override { CustomUpdate(); }
    void RECUpdate() override { ++recSteps; }
};

}  // namespace kyx::test
