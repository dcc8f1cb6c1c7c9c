#include "src/match/RandomColorGenerator.h"

// clang-format off
const std::array<int, RandomColorGenerator::kLength> RandomColorGenerator::listOfColors = {
    7, 5, 2, 6, 2, 4, 1, 7, 2, 5, 7, 2, 2, 6, 7, 7, 2, 3, 2, 5, 5, 7, 1, 6, 1, 5, 0, 7, 2, 0, 0, 6,
    1, 5, 0, 4, 4, 3, 2, 4, 4, 2, 0, 2, 0, 1, 4, 7, 6, 0, 1, 1, 7, 5, 6, 5, 5, 7, 3, 0, 4, 7, 4, 1,
    5, 4, 7, 1, 1, 5, 1, 0, 0, 7, 1, 7, 1, 7, 0, 0, 0, 5, 7, 2, 2, 7, 0, 0, 1, 4, 0, 7, 5, 6, 2, 0,
    4, 6, 1, 4, 6, 6, 5, 4, 1, 5, 4, 7, 2, 3, 6, 0, 5, 5, 7, 1, 3, 4, 4, 2, 0, 5, 2, 6, 2, 4, 3, 7,
    4, 4, 2, 2, 5, 7, 0, 6, 0, 2, 6, 0, 0, 7, 0, 5, 5, 3, 3, 5, 7, 6, 1, 5, 7, 0, 3, 0, 6, 5, 5, 2,
    3, 3, 6, 1, 4, 1, 7, 3, 2, 0, 3, 1, 0, 6, 1, 7, 2, 1, 4, 2, 1, 0, 2, 0, 6, 3, 0, 3, 0, 3, 3, 3,
    4, 6, 3, 6, 6, 7, 7, 6, 5, 6, 1, 6, 0, 1, 4, 6, 1, 1, 7, 7, 5, 6, 4, 0, 5, 5, 2, 4, 4, 4, 1, 4,
    5, 1, 5, 2, 0, 1, 3, 1, 4, 4, 4, 5, 4, 2, 5, 7, 7, 7, 2, 2, 4, 0, 7, 4, 4, 5, 7, 5, 0, 2, 6, 2,
};
// clang-format on

int RandomColorGenerator::NextColor() {
    const int color = listOfColors[static_cast<size_t>(nextIndex)];
    nextIndex = goesBackwards ? (nextIndex + kLength - 1) % kLength : (nextIndex + 1) % kLength;
    return color;
}

void RandomColorGenerator::SyncRandomColorGenerators(int firstIndex, bool backwards) {
    // The dispatcher checks the index; a bad one here would read outside the table.
    if (firstIndex < 0 || firstIndex >= kLength) return;
    nextIndex = firstIndex;
    goesBackwards = backwards;
}
