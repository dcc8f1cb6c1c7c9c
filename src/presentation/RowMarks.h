#pragma once
// What the drag and drop asks to be shown on the rows: the rows a card may go to, lit, and the one
// under it, hovered.
#include <array>

struct RowMarks {
    std::array<bool, 7> lit{};
    int hovered = -1;  // -1: none
    void Light(int row) {
        if (row >= 0 && row < 7) lit[static_cast<size_t>(row)] = true;
    }
    void Clear() {
        lit.fill(false);
        hovered = -1;
    }
};
