#include "src/cards/effects/LastingEffectCard.h"

#include "engine/core/Log.h"
#include "src/match/FactionManager.h"

int LastingEffectCard::ConvertRowNumberToIndex(int row) {
    switch (row) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        default:
            kyx::Debug::LogError("INVALID ROW NUMBER: " + std::to_string(row));
            return -1;
    }
}

int LastingEffectCard::CurrentRow() const {
    static constexpr int kRows[4] = {1, 2, 4, 5};
    FactionManager* fm = FactionManager::instance;
    if (!fm) return -1;
    for (int slot = 0; slot < 4; ++slot)
        if (fm->rowEffectsCards[slot] == this) return kRows[slot];
    return -1;
}
