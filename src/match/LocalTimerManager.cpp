#include "src/match/LocalTimerManager.h"

void LocalTimerManager::CustomUpdate() {
    for (size_t i = 0; i < timerActions.size(); ++i) {
        ActionPtr entry = timerActions[i];
        entry->CustomUpdate();
    }
}
