#include "src/account/LevelingSystem.h"

namespace kyx {

// Five bands of quadratic growth over a running experience total; m counts from the band's start.
int LevelingSystem::GetExperienceToNextLevel(int L) {
    if (L < 0 || L > 100) return 0;
    if (L <= 19) return 50 * (L + 1) * (L + 2);
    if (L <= 39) {
        int m = L - 19;
        return 21000 + 2000 * m + 75 * m * (m + 1);
    }
    if (L <= 59) {
        int m = L - 39;
        return 92500 + 5000 * m + 125 * m * (m + 1);
    }
    if (L <= 79) {
        int m = L - 59;
        return 245000 + 10000 * m + 200 * m * (m + 1);
    }
    int m = L - 79;
    return 529000 + 18000 * m + 250 * m * (m + 1);
}

}  // namespace kyx
