#include "src/match/FactionManager.h"

#include "src/match/FactionCard.h"

void FactionManager::CustomUpdate() {
    if (FactionCard* first = FirstPending()) first->CustomUpdate();
}
