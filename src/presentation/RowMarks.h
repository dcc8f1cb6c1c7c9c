#pragma once
// What the drag and drop and the lasting effects ask to be shown on the board: the rows a card may
// go to, lit, the one under it, hovered, the lasting-effect rows whose trigger is lit, and the drag
// arrow of the arrow modes.
#include <array>

#include "engine/core/Math.h"

struct BlinkArrowMark {
    bool shown = false;
    kyx::Vector3 start, end;
    bool good = false;  // the arrow ends on a place the card may go to
};

struct RowMarks {
    std::array<bool, 7> lit{};
    int hovered = -1;  // -1: none
    std::array<bool, 7> trigger{};
    BlinkArrowMark arrow;

    void Light(int row) {
        if (row >= 0 && row < 7) lit[static_cast<size_t>(row)] = true;
    }
    void Trigger(int row, bool on) {
        if (row >= 0 && row < 7) trigger[static_cast<size_t>(row)] = on;
    }
    void Clear() {
        lit.fill(false);
        hovered = -1;
    }
};
