#pragma once
// The timer-order queue: unlike every other list, each entry is ticked on every tick.

#include "engine/core/Object.h"
#include "src/match/KyXAction.h"

class LocalTimerManager : public kyx::Component {
  public:
    static inline LocalTimerManager* instance = nullptr;

    ActionList timerActions;

    LocalTimerManager() { instance = this; }
    ~LocalTimerManager() override {
        if (instance == this) instance = nullptr;
    }

    // Ticks every entry from index 0, reading the count again after each call; an entry that
    // removes itself moves its successor into its index, which then waits for the next tick.
    void CustomUpdate();
    void DeleteAction(const KyXAction* action) { RemoveFromActionList(timerActions, action); }
};
