#pragma once
// The drawn board of the match scene: the seven rows as bands across the table, the plateau, the
// deck and the afterlife with their counts, and the marks of a drag (the rows a card may go to,
// lit, and the one under it, hovered), until the presentation's own board exists.
#include <array>

#include "engine/core/Math.h"
#include "src/presentation/RowMarks.h"

class CardManager;

namespace kyx {

class Camera;
class GameObject;

// The rows' bands run from kRowBottom to kRowTop in world y.
constexpr float kRowTop = 25, kRowBottom = -25;

// What the drag and drop asks to be shown on the rows; the match's card hooks keep it.
using ::RowMarks;

// The band colour of a row with its marks.
Color RowColor(int row, const RowMarks* marks);

// The match camera over the table. It keeps the whole table in view whatever the window's shape:
// at least the rows' height, and wide enough for the deck and the afterlife at their sides.
Camera* CreateBoardCamera();

// Draws the board (with the marks, when given) behind the cards; returns the drawing's object.
GameObject* DrawBoard(CardManager& board, const RowMarks* marks = nullptr);

}  // namespace kyx
