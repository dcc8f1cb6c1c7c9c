#pragma once
// 2D colliders for picking world objects and the overlap test.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

class Collider2D : public Component {
  public:
    Vector2 offset;
    // Whether the world point is inside, in the object's position, scale and z angle.
    virtual bool OverlapPoint(Vector2 world) const = 0;

  protected:
    Vector2 ToLocal(Vector2 world) const;  // relative to the collider centre, unscaled, unrotated
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
};

namespace Physics2D {
// The active colliders at the point, nearest (smallest z) first.
std::vector<Collider2D*> OverlapPointAll(Vector2 world);
Collider2D* OverlapPoint(Vector2 world);
}  // namespace Physics2D

}  // namespace kyx
