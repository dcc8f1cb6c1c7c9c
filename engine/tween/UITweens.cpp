/*
 * Adapts the generic tweens to UI and sprite components by supplying getters and setters for their
 * fields. The component's own game object is the target, so its runner drives the tween. A null
 * component gives an empty handle, checked first because the object is taken by dereferencing it.
 */
#include "engine/tween/UITweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kyx::Tweens {

Tween Fade(CanvasGroup* g, float to, float d) {
    if (!g) return {};
    return Fade(
        &g->gameObject(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, d);
}

Tween Fade(Graphic* g, float to, float d) {
    if (!g) return {};
    return Fade(
        &g->gameObject(), [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, d);
}

Tween Fade(SpriteRenderer* s, float to, float d) {
    if (!s) return {};
    return Fade(
        &s->gameObject(), [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, to, d);
}

Tween ColorTo(Graphic* g, Color to, float d) {
    if (!g) return {};
    return ColorTo(
        &g->gameObject(), [g] { return g->color; }, [g](Color c) { g->color = c; }, to, d);
}

Tween ColorTo(SpriteRenderer* s, Color to, float d) {
    if (!s) return {};
    return ColorTo(
        &s->gameObject(), [s] { return s->color; }, [s](Color c) { s->color = c; }, to, d);
}

// Tweens a plain 0 to 1 value and blends both axes in the setter. Unlike the other tweens here,
// the start is read at creation, so a delay does not postpone it. Filling it after Value returns
// works because Value just registers the setter and does not call it.
Tween MoveAnchored(RectTransform* r, Vector2 to, float d) {
    if (!r) return {};
    auto from = std::make_shared<Vector2>();
    auto start = Value(&r->gameObject(), 0, 1, d, [r, from, to](float k) {
        r->anchoredPosition = {Lerp(from->x, to.x, k), Lerp(from->y, to.y, k)};
    });
    // Starts from where the rectangle is now.
    *from = r->anchoredPosition;
    return start;
}

}  // namespace kyx::Tweens
