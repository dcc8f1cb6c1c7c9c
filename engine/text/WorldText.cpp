/*
 * Draws a text box placed in the world by turning its world sizes into layout settings and its
 * top-left corner into a screen point. A change of camera zoom changes the scale, so the cached
 * layout is made anew.
 */
#include "engine/text/WorldText.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace kyx {

TextSettings WorldText::Settings(float ppu) const {
    const Vector3 s = const_cast<WorldText*>(this)->transform().lossyScale();
    float k = std::fabs(s.y);
    TextSettings t;
    t.font = font;
    // Laid out in hundredths of a unit so sizes stay in a sensible pixel range.
    t.base.size = fontSize * 100;
    t.base.bold = bold;
    t.base.textCase = upperCase ? TextCase::Upper : TextCase::Normal;
    t.richText = richText;
    t.wrap = enableWordWrapping;
    // t.scale carries the vertical scale k, so it is divided out here. For size.x 2, scale (3, 2)
    // and ppu 50, width is 300 and t.scale 1: 300 pixels, or 2 * 3 * 50.
    t.width = size.x * std::fabs(s.x) / (k > 0 ? k : 1) * 100;
    t.height = size.y * 100;
    t.alignment = alignment;
    t.autoSize = enableAutoSizing;
    t.minSize = fontSizeMin * 100;
    t.maxSize = fontSizeMax * 100;
    t.scale = ppu * k / 100;
    return t;
}

void WorldText::Draw(RenderContext& context, const Camera& camera) {
    if (text.empty()) return;
    float ppu = camera.PixelsPerUnit();
    TextSettings s = Settings(ppu);
    if (s.scale <= 0) return;
    const TextLayout& layout = layout_.Get(text, s);
    Rect b = WorldBounds();
    // World y points up, so the top edge is b.y + b.height.
    Vector2 topLeft = camera.WorldToScreenPoint({b.x, b.y + b.height, 0});
    Color c = color;
    if (material)
        c = {c.r * material->tint.r, c.g * material->tint.g, c.b * material->tint.b, c.a * material->tint.a};
    DrawTextLayout(context, layout, s, topLeft, c);
}

Rect WorldText::WorldBounds() const {
    Transform& t = const_cast<WorldText*>(this)->transform();
    Vector3 p = t.position(), s = t.lossyScale();
    // Absolute scales keep the box positive when the object is mirrored.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

}  // namespace kyx
