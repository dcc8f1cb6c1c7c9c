#pragma once
// Texts on card faces sit in small fixed boxes: a long name or rule is drawn smaller to fit its
// box, words whole, down to a floor below which it would no longer read.

namespace kyx {
class Text;

// The smallest share of its size a face's text shrinks to.
constexpr float kFaceTextFloor = 0.6f;

// The text keeps its size while it fits its box, and shrinks to fit from there.
void ShrinkToFit(Text& text);
}  // namespace kyx
