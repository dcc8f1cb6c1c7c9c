#pragma once
// Tweens of the UI and sprite values: group and graphic alpha, colours, anchored positions.
#include "engine/tween/Tween.h"

namespace kyx {

class CanvasGroup;
class Graphic;
class SpriteRenderer;
class RectTransform;

namespace Tweens {
Tween Fade(CanvasGroup* group, float to, float duration);
Tween Fade(Graphic* graphic, float to, float duration);
Tween Fade(SpriteRenderer* sprite, float to, float duration);
Tween ColorTo(Graphic* graphic, Color to, float duration);
Tween ColorTo(SpriteRenderer* sprite, Color to, float duration);
Tween MoveAnchored(RectTransform* rect, Vector2 to, float duration);
}  // namespace Tweens

}  // namespace kyx
