/*
 * Draws fills, circles, lines, pictures and sprites through an SDL renderer, under a stack of
 * nested clip rectangles. With the software renderer it can also skip work that later drawing will
 * hide: a first pass after BeginCovers records covers with the number of their unit, RestartUnits
 * sets the numbering back, and the drawing pass then drops rectangles that lie wholly under a
 * cover of a later unit. Both passes must therefore number their units alike. Fills write straight
 * into the target's pixels when there is one that allows it, and go through SDL otherwise.
 */
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SoftwareFill.h"
#include "engine/render/Texture.h"

namespace kyx {
namespace {
Uint8 Byte(float v) {
    // Clamping first keeps values beyond 1 from wrapping round; 0.5 becomes 128.
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f));
}
}  // namespace

void RenderContext::Clear(Color c) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderClear(renderer_);
}

void RenderContext::FillRect(Rect r, Color c) {
    if (!renderer_ || c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    SDL_FRect fr{r.x, r.y, r.width, r.height};
    if (covering_ && !covers_.empty()) {
        SDL_Rect pixels;
        // When the fill reaches no pixel inside the clip, FillArea returns false and the call goes
        // on to the normal path, which the clip cuts off.
        if (FillArea(fr, pixels) && Hidden(pixels)) return;
    }
    ++drawCalls_;
    if (target_) {
        SDL_Rect clip;
        bool clipped = ClipPixels(clip);
        SDL_RenderFlush(renderer_);  // what was drawn before lies under the fill
        // A false result means the pixels were not filled this way, so the SDL calls below do it.
        if (BlendFillArgb(target_, FillPixels(fr), clipped ? &clip : nullptr, Byte(c.r), Byte(c.g), Byte(c.b),
                          Byte(c.a)))
            return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(renderer_, &fr);
}

void RenderContext::FillCircle(Vector2 center, float radius, Color c) {
    if (!renderer_ || c.a <= 0 || radius <= 0) return;
    // Larger circles get more segments, within limits: radius 5 gives 12, 40 gives 40 and 200
    // gives 64.
    const int segments = std::clamp(static_cast<int>(radius), 12, 64);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    vertices.push_back({{center.x, center.y}, color, {0, 0}});
    // The last step repeats the first rim point to close the circle. Vertex 0 is the centre, so
    // rim point i is vertex i + 1 and each triangle joins the centre to two neighbours.
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * static_cast<float>(M_PI) * i / segments;
        vertices.push_back(
            {{center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, color, {0, 0}});
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++drawCalls_;
}

void RenderContext::DrawPolyline(const std::vector<Vector2>& pts, float width, Color c, bool closed) {
    if (!renderer_ || c.a <= 0 || width <= 0 || pts.size() < 2) return;
    SDL_Color color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    // A closed line has one more segment, from the last point back to the first; the modulo below
    // wraps only for that one.
    size_t segments = closed ? pts.size() : pts.size() - 1;
    for (size_t i = 0; i < segments; ++i) {
        Vector2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vector2 d = b - a;
        float len = d.Length();
        // Repeated points have no direction, and dividing by their length would spoil the
        // vertices.
        if (len <= 0) continue;
        // Half the width at right angles to the segment: for d = (10, 0) and width 4 it is (0, 2),
        // so the quad reaches 2 to each side.
        Vector2 n{-d.y / len * width / 2, d.x / len * width / 2};
        int base = static_cast<int>(v.size());
        for (Vector2 p : {a + n, a - n, b - n, b + n}) v.push_back({{p.x, p.y}, color, {0, 0}});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (idx.empty()) return;
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
    ++drawCalls_;
}

void RenderContext::DrawTexture(Texture& texture, Rect src, Rect dst, const DrawOptions& o) {
    if (!renderer_ || dst.width == 0 || dst.height == 0) return;
    if (covering_ && !covers_.empty() && o.angle == 0) {
        // A pixel of margin: the renderer places a picture's edges by its own rounding.
        Rect d = dst;
        // Mirrored pictures have negative sizes; the cover test needs the same area with positive
        // ones.
        if (d.width < 0) d = {d.x + d.width, d.y, -d.width, d.height};
        if (d.height < 0) d = {d.x, d.y + d.height, d.width, -d.height};
        SDL_Rect pixels;
        if (Reach(d, 1, pixels) && Hidden(pixels)) return;
    }
    Color color = o.color;
    Texture* source = &texture;
    std::shared_ptr<Texture> variant;
    if (o.material) {
        const Color& t = o.material->tint;
        color = {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
        if (o.material->grayScale > 0) {
            // The tint loses its hue too, so a tinted sprite turns grey as a whole.
            float lum = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b,
                  k = Clamp01(o.material->grayScale);
            color = {color.r + (lum - color.r) * k, color.g + (lum - color.g) * k,
                     color.b + (lum - color.b) * k, color.a};
        }
        if (o.material->HasEffects()) {
            // The shared pointer must outlive the draw, since source is only a plain pointer into
            // it; the same goes for tinted below. Without a variant the unchanged picture is
            // drawn.
            variant = texture.WithEffects(o.material->grayScale, o.material->Dissolved());
            if (variant) source = variant.get();
        }
    }
    if (color.a <= 0) return;
    std::shared_ptr<Texture> tinted;
    bool white = color.r >= 1 && color.g >= 1 && color.b >= 1 && color.a >= 1;
    // Small pictures are cheaper to tint once than to blend modulated every frame in software.
    if (software_ && !white && source->width() * source->height() <= 512 * 512) {
        tinted = source->Tinted(color);
        if (tinted) {
            source = tinted.get();
            // The colour is now in the pixels, so the modulation below must not apply it a second
            // time.
            color = Color::White();
        }
    }
    SDL_Texture* t = source->Acquire(renderer_, owner_);
    if (!t) return;
    // SDL keeps these values on the texture between draws, so they are set each time, for white
    // too.
    SDL_SetTextureColorMod(t, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(t, Byte(color.a));
    int flip = SDL_FLIP_NONE;
    // Negative sizes mirror the picture.
    bool flipX = o.flipX != (dst.width < 0), flipY = o.flipY != (dst.height < 0);
    // This has to follow the flip test, which reads the signs. An x of 100 with width -40 becomes
    // 60 with width 40. A negative size and the matching flip option cancel out.
    if (dst.width < 0) {
        dst.x += dst.width;
        dst.width = -dst.width;
    }
    if (dst.height < 0) {
        dst.y += dst.height;
        dst.height = -dst.height;
    }
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.width),
               static_cast<int>(src.height)};
    // A source without a positive size means the whole picture.
    const SDL_Rect* sp = (src.width > 0 && src.height > 0) ? &s : nullptr;
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    if (o.angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, t, sp, &d);
    } else {
        // SDL wants the centre of rotation in pixels from the corner of dst: pivot (0.5, 0.5) on
        // 40x20 is (20, 10).
        SDL_FPoint center{o.pivot.x * dst.width, o.pivot.y * dst.height};
        SDL_RenderCopyExF(renderer_, t, sp, &d, o.angle, &center, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls_;
}

void RenderContext::DrawSprite(const Sprite& sprite, Rect dst, const DrawOptions& o, bool sliced,
                               float borderScale) {
    if (!sprite.texture) return;
    // A rotated sprite is drawn in one piece, because nine pieces would each turn about their own
    // pivot.
    if (!sliced || !sprite.HasBorder() || o.angle != 0) {
        DrawTexture(*sprite.texture, sprite.rect, dst, o);
        return;
    }
    const Rect& r = sprite.rect;
    float sl = sprite.borderLeft, sr = sprite.borderRight, st = sprite.borderTop, sb = sprite.borderBottom;
    float dl = sl * borderScale, dr = sr * borderScale, dt = st * borderScale, db = sb * borderScale;
    // Borders shrink together when the frame is smaller than they are.
    if (dl + dr > dst.width && dl + dr > 0) {
        // Borders of 20 and 20 in a frame 30 wide are scaled by 0.75 to 15 each, which leaves the
        // middle column empty.
        float k = dst.width / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > dst.height && dt + db > 0) {
        float k = dst.height / (dt + db);
        dt *= k;
        db *= k;
    }
    // Four cuts on each axis make nine pieces: the corners keep the border sizes, the edges
    // stretch along one axis and the middle along both.
    float sx[4] = {r.x, r.x + sl, r.x + r.width - sr, r.x + r.width};
    float sy[4] = {r.y, r.y + st, r.y + r.height - sb, r.y + r.height};
    float dx[4] = {dst.x, dst.x + dl, dst.x + dst.width - dr, dst.x + dst.width};
    float dy[4] = {dst.y, dst.y + dt, dst.y + dst.height - db, dst.y + dst.height};
    DrawOptions plain = o;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect s{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            Rect d{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            // Empty pieces must not reach DrawTexture, which would take an empty source as the
            // whole picture.
            if (s.width <= 0 || s.height <= 0 || d.width <= 0 || d.height <= 0) continue;
            DrawTexture(*sprite.texture, s, d, plain);
        }
}

void RenderContext::PushClip(Rect r) {
    // Intersecting with the clip around it means an inner clip can only narrow what shows.
    clips_.push_back(clips_.empty() ? r : clips_.back().Intersection(r));
    // While dry_ is set only the stack changes. AddCover still reads it, so covers are cut to the
    // clip they will be drawn under.
    if (!dry_) ApplyClip();
}

void RenderContext::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    if (!dry_) ApplyClip();
}

void RenderContext::BeginCovers() {
    // With covering_ off, AddCover records nothing and the draws skip the cover test.
    covering_ = software_ && renderer_;
    firstUnit_ = unit_;
    coverRevision_ = Engine::hierarchyRevision();
}

void RenderContext::RestartUnits() {
    unit_ = firstUnit_;
    // Laying the layers out may have added what they lacked: the draws are numbered from here on.
    coverRevision_ = Engine::hierarchyRevision();
}

// The pixels a fill sets, as BlendFillArgb and the software renderer set them.
bool RenderContext::FillArea(const SDL_FRect& rect, SDL_Rect& out) const {
    SDL_Rect area{0, 0, width_, height_}, clip;
    if (ClipPixels(clip) && !SDL_IntersectRect(&area, &clip, &area)) return false;
    // Using the fill's own rounding keeps a cover from claiming edge pixels that the fill leaves
    // alone.
    const SDL_Rect fill = FillPixels(rect);
    return SDL_IntersectRect(&area, &fill, &out);
}

// No colour is passed or checked: the caller must add only areas that it will really fill with
// opaque pixels, or what lies beneath goes missing.
void RenderContext::AddCover(Rect r) {
    if (!covering_ || r.width <= 0 || r.height <= 0) return;
    SDL_Rect pixels;
    if (!FillArea({r.x, r.y, r.width, r.height}, pixels)) return;
    // Stored as edges, with the right and bottom ones just outside the area.
    covers_.push_back({pixels.x, pixels.y, pixels.x + pixels.w, pixels.y + pixels.h, unit_});
}

bool RenderContext::Reach(Rect r, int margin, SDL_Rect& out) const {
    SDL_Rect area{0, 0, width_, height_}, clip;
    if (ClipPixels(clip) && !SDL_IntersectRect(&area, &clip, &area)) return false;
    // Rounds outwards, so the answer is rather too large than too small: x 10.4 and width 5.2 with
    // margin 1 span 9 to 17.
    const int x0 = static_cast<int>(std::floor(r.x)) - margin,
              y0 = static_cast<int>(std::floor(r.y)) - margin;
    const SDL_Rect reach{x0, y0, static_cast<int>(std::ceil(r.x + r.width)) + margin - x0,
                         static_cast<int>(std::ceil(r.y + r.height)) + margin - y0};
    return SDL_IntersectRect(&area, &reach, &out);
}

bool RenderContext::Hidden(const SDL_Rect& p) const {
    // Something that changed the tree while drawing may have changed what is drawn after it.
    if (coverRevision_ != Engine::hierarchyRevision()) return false;
    // One cover has to contain the whole rectangle; two that hide it only together do not count.
    // The unit must be strictly later, so a unit never hides its own drawing.
    for (const Cover& c : covers_)
        if (c.unit > unit_ && p.x >= c.x0 && p.y >= c.y0 && p.x + p.w <= c.x1 && p.y + p.h <= c.y1)
            return true;
    return false;
}

bool RenderContext::Culled(Rect r) const {
    if (clips_.empty()) return false;
    const Rect& c = clips_.back();
    // Touching edges count as outside: with a clip from 0 to 100, a rectangle starting at 100 is
    // culled.
    return r.x >= c.x + c.width || r.x + r.width <= c.x || r.y >= c.y + c.height || r.y + r.height <= c.y;
}

bool RenderContext::ClipPixels(SDL_Rect& r) const {
    if (clips_.empty()) return false;
    const Rect& c = clips_.back();
    r = {static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
         static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    // This one pixel lies outside the target, so the intersections in FillArea and Reach come out
    // empty as well.
    if (r.w <= 0 || r.h <= 0) r = {-1, -1, 1, 1};  // empty clip: nothing shows
    return true;
}

void RenderContext::ApplyClip() {
    if (!renderer_) return;
    SDL_Rect r;
    // A null rectangle turns SDL's clipping off once the stack is empty.
    SDL_RenderSetClipRect(renderer_, ClipPixels(r) ? &r : nullptr);
}

}  // namespace kyx
