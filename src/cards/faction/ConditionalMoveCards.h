#pragma once
// The cards of a short, fixed series of drags that hang on the board: a play condition, a step
// that picks the highest or lowest card of a row, or a late step that reads what moved.

void RegisterConditionalMoveCards();
