#pragma once
// A fading streak behind a moving object: the world points it passed in the last `time` seconds,
// drawn as a line that thins out toward its oldest point. A time of 0 keeps no points, which
// clears the streak at once.
#include <vector>

#include "engine/render/Renderer.h"

namespace kyx {

class TrailRenderer : public Renderer {
  public:
    struct Point {
        Vector3 position;
        double time = 0;
    };
    float time = 0.5f;                // seconds a point stays
    float width = 0.1f;               // world units at the head
    float minVertexDistance = 0.02f;  // a shorter step is not recorded
    Color color = Color::White();     // at the head; the tail fades to transparent

    void Clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

    void LateUpdate() override;
    void Draw(RenderContext& context, const Camera& camera) override;
    Rect WorldBounds() const override;

  private:
    std::vector<Point> points_;
};

}  // namespace kyx
