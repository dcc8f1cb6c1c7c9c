/*
 * Turns sprites, plain shapes and lines placed in the world into draws in screen pixels. Each Draw
 * takes its size from the transform's scale, maps it through the camera and passes the result to
 * RenderContext. The matching WorldBounds works out the extent in world units without a camera, so
 * a change to how a size is derived belongs in both.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"

namespace kyx {
namespace {
// World size and pivot of a drawn quad, and the screen rectangle it maps to.
Rect ScreenRect(const Camera& camera, Vector3 position, Vector2 worldSize, Vector2 pivot) {
    // With the position at pixel (400, 300), 100 pixels per unit, a size of 2 by 1 and pivot (0,
    // 0), the result is x 400, y 200, 200 wide and 100 high: the bottom-left corner sits on the
    // position.
    Vector2 p = camera.WorldToScreenPoint(position);
    float k = camera.PixelsPerUnit();
    float w = worldSize.x * k, h = worldSize.y * k;
    // pivot is from bottom-left; screen y grows down.
    return {p.x - pivot.x * w, p.y - (1 - pivot.y) * h, w, h};
}
}  // namespace

void SpriteRenderer::Draw(RenderContext& context, const Camera& camera) {
    if (!sprite || !sprite->texture) return;
    Transform& t = transform();
    Vector3 scale = t.lossyScale();
    // Sliced sprites take their size from the size field; others from their pixels, so 64 pixels
    // at 32 per unit with scale 2 give 4 units.
    Vector2 worldSize = drawMode == SpriteDrawMode::Sliced
                            ? Vector2{size.x * scale.x, size.y * scale.y}
                            : Vector2{sprite->rect.width / sprite->pixelsPerUnit * scale.x,
                                      sprite->rect.height / sprite->pixelsPerUnit * scale.y};
    Vector2 pivot = sprite->pivot;
    // The rectangle needs positive sides, so a negative scale is dropped here and returns as a
    // flip below.
    Rect dst = ScreenRect(camera, t.position(), {std::fabs(worldSize.x), std::fabs(worldSize.y)}, pivot);
    DrawOptions o;
    o.color = color;
    // World angles turn counterclockwise with y up, while DrawOptions counts clockwise on screen.
    o.angle = -t.worldAngleZ();
    o.pivot = {pivot.x, 1 - pivot.y};
    // A set flip and a negative scale cancel each other out.
    o.flipX = flipX != (worldSize.x < 0);
    o.flipY = flipY != (worldSize.y < 0);
    o.material = material.get();
    // Screen pixels per sprite pixel: a camera at 100 per unit and a sprite at 50 draw each border
    // pixel 2 wide.
    float borderScale = camera.PixelsPerUnit() / sprite->pixelsPerUnit;
    context.DrawSprite(*sprite, dst, o, drawMode == SpriteDrawMode::Sliced, borderScale);
}

// World y points up like the pivot, so the pivot needs no turning over as it does in ScreenRect.
Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return {};
    Transform& t = transform();
    Vector3 scale = t.lossyScale(), p = t.position();
    float w = drawMode == SpriteDrawMode::Sliced ? size.x * scale.x
                                                 : sprite->rect.width / sprite->pixelsPerUnit * scale.x;
    float h = drawMode == SpriteDrawMode::Sliced ? size.y * scale.y
                                                 : sprite->rect.height / sprite->pixelsPerUnit * scale.y;
    w = std::fabs(w);
    h = std::fabs(h);
    return {p.x - sprite->pivot.x * w, p.y - sprite->pivot.y * h, w, h};
}

// Shapes are centred on their position. The material only tints the colour and is not passed on to
// the context.
void ShapeRenderer::Draw(RenderContext& context, const Camera& camera) {
    Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Vector2 worldSize{std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)};
    Rect dst = ScreenRect(camera, t.position(), worldSize, {0.5f, 0.5f});
    Color c = color;
    if (material)
        c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
    // The shorter side sets the circle, so a 4 by 2 shape has a radius of 1 unit. Turning it about
    // its centre changes nothing, so the angle is not looked at.
    if (shape == ShapeKind::Circle) {
        context.FillCircle({dst.x + dst.width / 2, dst.y + dst.height / 2},
                           std::min(dst.width, dst.height) / 2, c);
    } else if (t.worldAngleZ() == 0) {
        context.FillRect(dst, c);
    } else {
        // FillRect cannot turn, so a white texture is tinted and rotated instead; the default
        // pivot is the centre, as used for dst.
        DrawOptions o;
        o.color = c;
        o.angle = -t.worldAngleZ();
        context.DrawTexture(*Texture::White(), {}, dst, o);
    }
}

Rect ShapeRenderer::WorldBounds() const {
    Transform& t = transform();
    Vector3 scale = t.lossyScale(), p = t.position();
    float w = std::fabs(size.x * scale.x), h = std::fabs(size.y * scale.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

namespace {
// Scales, then rotates, then moves. Point (1, 0) with scale 2, an angle of 90 and origin (5, 5)
// becomes (5, 7). z is only shifted, neither scaled nor turned.
Vector3 LinePoint(const LineRenderer& l, Vector3 p) {
    if (l.useWorldSpace) return p;
    Transform& t = const_cast<LineRenderer&>(l).transform();
    Vector3 s = t.lossyScale(), o = t.position();
    float a = t.worldAngleZ() * 3.14159265358979f / 180.f;
    float x = p.x * s.x, y = p.y * s.y;
    return {o.x + x * std::cos(a) - y * std::sin(a), o.y + x * std::sin(a) + y * std::cos(a), o.z + p.z};
}
}  // namespace

// The line width is in world units, so 0.1 at 100 pixels per unit draws 10 pixels wide, whatever
// the transform's scale.
void LineRenderer::Draw(RenderContext& context, const Camera& camera) {
    std::vector<Vector2> screen;
    screen.reserve(positions.size());
    for (const Vector3& p : positions) screen.push_back(camera.WorldToScreenPoint(LinePoint(*this, p)));
    Color c = color;
    if (material)
        c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
    context.DrawPolyline(screen, width * camera.PixelsPerUnit(), c, loop);
}

Rect LineRenderer::WorldBounds() const {
    // Without points the starting extremes below would survive and give a meaningless rectangle. A
    // single point gives a rectangle of zero size.
    if (positions.empty()) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& q : positions) {
        Vector3 p = LinePoint(*this, q);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kyx
