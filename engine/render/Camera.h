#pragma once
// The orthographic world camera: orthographicSize is half the view height in world units.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Camera : public Component {
  public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    Rect viewport{0, 0, 1, 1};  // normalised, from bottom-left
    int depth = 0;

    // The enabled camera with the lowest depth, or null.
    static Camera* main();

    // Screen pixels: origin top-left, y down. World: y up.
    Vector2 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    float PixelsPerUnit() const;
    Rect PixelRect() const;
};

}  // namespace kyx
