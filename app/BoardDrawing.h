#pragma once
// The drawn board of the match scene: the seven rows as bands across the table, the plateau, the
// deck and the afterlife with their counts, and the marks of a drag (the rows a card may go to,
// lit, and the one under it, hovered), until the presentation's own board exists.
#include <array>

#include "engine/core/Math.h"

class CardManager;

namespace kyx {

class GameObject;

// What the drag and drop asks to be shown on the rows; the scene's card hooks keep it.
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

// The band colour of a row with its marks.
Color RowColor(int row, const RowMarks* marks);

// Draws the board (with the marks, when given) behind the cards; returns the drawing's object.
GameObject* DrawBoard(CardManager& board, const RowMarks* marks = nullptr);

}  // namespace kyx
