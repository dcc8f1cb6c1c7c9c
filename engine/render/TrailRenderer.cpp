/*
 * Records where an object has been and draws the path as separately faded segments. LateUpdate
 * keeps points_ ordered from oldest to newest by pruning first and appending at the end; Draw and
 * WorldBounds only read it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"

namespace kyx {

// After the frame's motion, so a point stands where the object was drawn.
void TrailRenderer::LateUpdate() {
    if (time <= 0) {
        points_.clear();
        return;
    }
    const double now = Time::time();
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
    const Vector3 here = transform().position();
    // Distance is measured from the last recorded point, not the last frame, so slow motion adds
    // up: at a minimum of 0.02, steps of 0.008 record on the third.
    if (points_.empty() || (here - points_.back().position).Length() >= minVertexDistance)
        points_.push_back({here, now});
}

void TrailRenderer::Draw(RenderContext& context, const Camera& camera) {
    if (points_.size() < 2 || time <= 0) return;
    const double now = Time::time();
    for (size_t i = 1; i < points_.size(); ++i) {
        // Younger is stronger: the segment's newer end sets its alpha and width.
        const float life = std::clamp(1.f - static_cast<float>(now - points_[i].time) / time, 0.f, 1.f);
        const std::vector<Vector2> segment{camera.WorldToScreenPoint(points_[i - 1].position),
                                           camera.WorldToScreenPoint(points_[i].position)};
        // A point 0.1 s old with time 0.5 has life 0.8, scaling both width and alpha. Width stops
        // at one pixel, so the tail's end vanishes through alpha alone.
        context.DrawPolyline(segment, std::max(1.f, width * life * camera.PixelsPerUnit()),
                             {color.r, color.g, color.b, color.a * life});
    }
}

Rect TrailRenderer::WorldBounds() const {
    if (points_.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Point& p : points_) {
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kyx
