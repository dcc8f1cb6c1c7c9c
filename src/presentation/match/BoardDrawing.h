#pragma once
// The drawn board of the match scene: the seven rows as bands across the table, the lasting-effect
// slots, the plateau, the deck and the afterlife with their counts. What a drag or a lasting effect
// lights on it is the board effects' (the particle manager's highlights over these places).
#include <array>

#include "engine/core/Math.h"

class CardManager;

namespace kyx {

class Camera;
class GameObject;

// The rows' bands run from kRowBottom to kRowTop in world y.
constexpr float kRowTop = 25, kRowBottom = -25;

// The band colour of a row.
Color RowColor(int row);
// The world rectangles of the rows' bands and of the lasting-effect slots (rows 1, 2, 4, 5).
std::array<Rect, 7> RowAreas(const CardManager& board);
std::array<Rect, 4> SlotAreas(const CardManager& board);

// The match camera over the table. It keeps the whole table in view whatever the window's shape:
// at least the rows' height, and wide enough for the deck and the afterlife at their sides; the
// board zoom narrows that view.
Camera* CreateBoardCamera();

// Draws the board behind the cards; returns the drawing's object.
GameObject* DrawBoard(CardManager& board);

}  // namespace kyx
