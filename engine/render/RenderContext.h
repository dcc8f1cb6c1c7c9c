#pragma once
// Drawing in screen pixels (origin top-left, y down) for the renderers and the UI. Without an SDL
// renderer (the null mode) every call does nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace kyx {

class Texture;
struct Sprite;
struct Material;

struct DrawOptions {
    Color color = Color::White();
    float angle = 0;            // degrees clockwise on screen, around the pivot
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the destination rectangle, from its top-left
    bool flipX = false, flipY = false;
    const Material* material = nullptr;
};

class RenderContext {
  public:
    RenderContext(SDL_Renderer* renderer, std::shared_ptr<void> owner, int width, int height,
                  bool software = false)
        : renderer_(renderer),
          owner_(std::move(owner)),
          width_(width),
          height_(height),
          software_(software) {}

    // The software renderer's own surface, when the frame is drawn into one: fills then blend
    // straight into it.
    void SetSoftwareTarget(SDL_Surface* surface) { target_ = surface; }

    SDL_Renderer* sdl() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int drawCalls() const { return drawCalls_; }

    void Clear(Color color);
    void FillRect(Rect screen, Color color);
    void FillCircle(Vector2 center, float radius, Color color);
    // A poly-line of the given width in pixels, optionally closed.
    void DrawPolyline(const std::vector<Vector2>& points, float width, Color color, bool closed = false);
    // src in texture pixels (empty: the whole texture).
    void DrawTexture(Texture& texture, Rect src, Rect dst, const DrawOptions& options = {});
    // A sprite stretched into dst; with borders (scaled by borderScale) drawn as nine slices.
    void DrawSprite(const Sprite& sprite, Rect dst, const DrawOptions& options = {}, bool sliced = false,
                    float borderScale = 1);

    // Clipping nests: each push intersects with the current clip.
    void PushClip(Rect screen);
    void PopClip();
    // Whether an unturned rectangle lies wholly outside the current clip (nothing of it shows).
    bool Culled(Rect screen) const;

    // Opaque covers, on a software surface, where a fill's pixels are known exactly. Draws are
    // numbered in units (a graphic, a layer); before the screen layers draw, they name the opaque
    // fills they will make, each at its unit, and a draw that lies wholly under a cover of a later
    // unit is left out: the cover's pixels become its colour whatever lay beneath.
    bool CoversWork() const { return covering_; }
    void BeginCovers();
    // Back to the first unit, for the draws after the covers were named.
    void RestartUnits();
    void EndCovers() {
        covering_ = false;
        covers_.clear();
    }
    void NextUnit() { ++unit_; }
    // The fill of rect in colour, opaque, is made in the current unit (as FillRect would make it).
    void AddCover(Rect screen);
    // While naming covers nothing is drawn and the clip is only kept, not applied.
    void SetDry(bool dry) { dry_ = dry; }

  private:
    void ApplyClip();
    bool ClipPixels(SDL_Rect& out) const;
    // Whether the pixels (already within the clip) lie wholly under a cover of a later unit.
    bool Hidden(const SDL_Rect& pixels) const;
    // The pixels a fill of rect sets; false for none.
    bool FillArea(const SDL_FRect& rect, SDL_Rect& out) const;
    // The pixels a float rectangle may touch when drawn, within the clip and the surface.
    bool Reach(Rect screen, int margin, SDL_Rect& out) const;

    struct Cover {
        int x0, y0, x1, y1;
        uint32_t unit;
    };
    SDL_Renderer* renderer_;
    SDL_Surface* target_ = nullptr;
    std::shared_ptr<void> owner_;
    int width_, height_;
    bool software_;
    int drawCalls_ = 0;
    std::vector<Rect> clips_;
    bool covering_ = false, dry_ = false;
    uint32_t unit_ = 0, firstUnit_ = 0;
    uint64_t coverRevision_ = 0;
    std::vector<Cover> covers_;
};

}  // namespace kyx
