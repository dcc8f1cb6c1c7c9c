#pragma once
// The rectangle of a UI object inside its parent's: anchors (0..1 of the parent), a pivot (0..1 of
// itself), the pivot's offset from the anchors (anchoredPosition) and the size beyond the anchors'
// span (sizeDelta). Canvas units, y up, origin at the canvas's bottom-left. The object's
// transform localScale scales it around its pivot; localEulerAngles.z turns what it draws.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Canvas;

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The size and the rectangle relative to the pivot, in its own (unscaled) units.
    Vector2 size() const;
    Rect rect() const;
    // The rectangle in canvas units (scale applied).
    Rect CanvasRect() const;
    // Canvas units per own unit (the product of the local scales up to the canvas).
    Vector2 CanvasScale() const;
    // Where a canvas point falls in this rectangle's own units, relative to its pivot.
    Vector2 CanvasToLocal(Vector2 canvasPoint) const;
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;

    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along an axis (0 x, 1 y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Anchors to the parent's edges with no offsets.
    void Stretch();

    RectTransform* parentRect() const;
    // The canvas this rectangle belongs to (the nearest, including its own object).
    Canvas* canvas() const;

    // Finds or adds the RectTransform of an object.
    static RectTransform* Of(GameObject* object);

  private:
    struct Frame {
        Vector2 origin;  // canvas position of this rectangle's pivot
        Vector2 scale;
    };
    struct Geometry {
        Frame frame;
        Vector2 size;
    };
    Frame CanvasFrame() const;
    Geometry Measure() const;
    Vector2 ParentSize() const;
    // What Measure needs of the tree, found again only when the tree changed: its own canvas,
    // whether that is a root canvas, and the parent's rectangle.
    struct Links {
        uint64_t revision = ~uint64_t{0};
        Canvas* own = nullptr;
        bool rootCanvas = false;
        RectTransform* parent = nullptr;
    };
    const Links& Linked() const;
    mutable Links links_;
};

}  // namespace kyx
