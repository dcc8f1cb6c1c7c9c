/*
 * Turns anchors, pivot, offsets and local scales into sizes and positions in canvas units. Measure
 * does the work: it recurses up through the parent rectangles to a root canvas or a rectangle
 * without a parent, then builds size and frame on the way back down, and the public size and
 * rectangle queries derive from it. Only the links to parent and canvas are cached, so changes to
 * the public fields show at the next query. The setters solve the same equations backwards for
 * sizeDelta and anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace kyx {

// The cached pointers are only as fresh as Engine::hierarchyRevision(): a tree change that left
// the number alone would leave them stale. A root canvas gets no parent link, so measuring stops
// there.
const RectTransform::Links& RectTransform::Linked() const {
    if (links_.revision != Engine::hierarchyRevision()) {
        links_.own = gameObject().GetComponent<Canvas>();
        links_.rootCanvas = links_.own && links_.own->isRootCanvas();
        GameObject* up = links_.rootCanvas ? nullptr : gameObject().parent();
        links_.parent = up ? up->GetComponent<RectTransform>() : nullptr;
        links_.revision = Engine::hierarchyRevision();
    }
    return links_;
}

RectTransform* RectTransform::parentRect() const {
    return Linked().parent;
}

// Walks up on each call, unlike the cached parent link, and returns null when no ancestor has a
// canvas.
Canvas* RectTransform::canvas() const {
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (auto* r = object->GetComponent<RectTransform>()) return r;
    return object->AddComponent<RectTransform>();
}

Vector2 RectTransform::ParentSize() const {
    if (RectTransform* p = parentRect()) return p->size();
    return {0, 0};
}

// One walk up to the canvas gives the size and the frame together: each ancestor's size is
// needed for its child's anchors, so asking for them separately repeats the walk at every level.
RectTransform::Geometry RectTransform::Measure() const {
    const Links& links = Linked();
    Canvas* own = links.own;
    const bool root = links.rootCanvas;
    // The const_cast is only there to reach transform(); the scale is just read.
    const Vector3& ls = const_cast<RectTransform*>(this)->transform().localScale;
    RectTransform* p = links.parent;
    if (!p) {
        // No parent rectangle: the parent's size counts as zero.
        Vector2 s = root ? own->canvasSize() : sizeDelta;
        // A canvas object without a parent puts its bottom-left corner at the origin with scale 1,
        // whatever its own localScale is.
        Vector2 origin = own ? Vector2{pivot.x * s.x, pivot.y * s.y} : anchoredPosition;
        return {{origin, own ? Vector2{1, 1} : Vector2{ls.x, ls.y}}, s};
    }
    // A parent 200 wide with pivot 0.5 spans -100 to 100 around its pivot. Anchors 0 and 1 with
    // sizeDelta -20 then give this rectangle a width of 180.
    Geometry pg = p->Measure();
    const Vector2 ps = pg.size;
    Rect pr{-p->pivot.x * ps.x, -p->pivot.y * ps.y, ps.x, ps.y};
    float x0 = pr.x + pr.width * anchorMin.x, x1 = pr.x + pr.width * anchorMax.x;
    float y0 = pr.y + pr.height * anchorMin.y, y1 = pr.y + pr.height * anchorMax.y;
    // The pivot sits at the anchors' span plus the offset, as if the span were sizeDelta wider.
    float px = x0 + (x1 - x0) * pivot.x + anchoredPosition.x;
    float py = y0 + (y1 - y0) * pivot.y + anchoredPosition.y;
    const Frame& pf = pg.frame;
    // The pivot's offset is scaled by the parent's frame alone. The own localScale enters only the
    // returned scale, so it stretches around the pivot without moving it, and the size stays
    // unscaled.
    return {
        {{pf.origin.x + px * pf.scale.x, pf.origin.y + py * pf.scale.y},
         {pf.scale.x * ls.x, pf.scale.y * ls.y}},
        {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y}};
}

Vector2 RectTransform::size() const {
    return Measure().size;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

RectTransform::Frame RectTransform::CanvasFrame() const {
    return Measure().frame;
}

Vector2 RectTransform::CanvasScale() const {
    return CanvasFrame().scale;
}

Rect RectTransform::CanvasRect() const {
    const Geometry g = Measure();
    const Frame& f = g.frame;
    Rect r{-pivot.x * g.size.x, -pivot.y * g.size.y, g.size.x, g.size.y};
    float x0 = f.origin.x + r.x * f.scale.x, x1 = f.origin.x + (r.x + r.width) * f.scale.x;
    float y0 = f.origin.y + r.y * f.scale.y, y1 = f.origin.y + (r.y + r.height) * f.scale.y;
    // A negative scale swaps the edges, so they are sorted to keep width and height positive.
    // Rotation plays no part here, nor in the point test that uses this rectangle.
    return {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Vector2 RectTransform::CanvasToLocal(Vector2 p) const {
    Frame f = CanvasFrame();
    // A zero scale can't be inverted; that axis reports the pivot itself.
    return {f.scale.x != 0 ? (p.x - f.origin.x) / f.scale.x : 0,
            f.scale.y != 0 ? (p.y - f.origin.y) / f.scale.y : 0};
}

bool RectTransform::ContainsCanvasPoint(Vector2 p) const {
    return CanvasRect().Contains(p);
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and holds the upper-right one. With pivot 0.5, going from -50 to -30
// cuts a sizeDelta of 100 to 80 and moves the pivot by 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta = sizeDelta - d;
    anchoredPosition = anchoredPosition + Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta = sizeDelta + d;
    anchoredPosition = anchoredPosition + Vector2{d.x * pivot.x, d.y * pivot.y};
}

// Solves size = parent * span + sizeDelta. In a parent of 200 with anchors 0 and 1, a size of 150
// needs sizeDelta -50. The position is left alone, so the rectangle grows around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
    Vector2 ps = ParentSize();
    if (axis == 0)
        sizeDelta.x = s - ps.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = s - ps.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

}  // namespace kyx
