#pragma once
// Pictures in memory. A Texture keeps its pixels (32-bit with alpha) and makes the renderer's copy on first
// draw, so loading needs no display and the headless modes share the code.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace kyx {

class Texture {
  public:
    // Takes ownership of the surface, converted to 32-bit ARGB.
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::vector<std::string> Extensions() { return {".png", ".jpg", ".jpeg", ".bmp"}; }
    static std::shared_ptr<Texture> LoadFile(const std::string& fullPath, const std::string& name);
    // A PNG or JPEG held in memory (bundle entries, downloaded images); null with a log line when
    // the bytes are no picture.
    static std::shared_ptr<Texture> FromBytes(const std::string& bytes, std::string name = {});
    static std::shared_ptr<Texture> FromPixels(int width, int height, const std::vector<uint32_t>& rgba,
                                               std::string name = {});
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);
    // A 1x1 white picture shared by untextured draws.
    static std::shared_ptr<Texture> White();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    SDL_Surface* surface() const { return surface_; }
    // Colour of one pixel (for tests and picking); clear outside the picture.
    Color GetPixel(int x, int y) const;

    // After the pixels of surface() were written in place (video frames): the renderer's copy and
    // the effect variants are made again on next use.
    void MarkPixelsChanged();

    // The renderer-side copy, made on first use; owner is the renderer's lifetime token.
    SDL_Texture* Acquire(SDL_Renderer* renderer, const std::shared_ptr<void>& owner);
    // A copy with a material's grey scale and dissolve amount applied (quantised and cached).
    std::shared_ptr<Texture> WithEffects(float grayScale, float dissolveAmount);
    // A copy with the colour multiplied in (quantised; a few kept). The software renderer blends
    // unmodulated pictures on its fast path, so tinted draws go through these.
    std::shared_ptr<Texture> Tinted(Color color);

  private:
    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string name_;
    SDL_Texture* texture_ = nullptr;
    std::weak_ptr<void> textureOwner_;
    // Kept within about 4 MB, the least recently used going first: a dissolve steps through
    // many amounts, each a whole copy, and the picture may live on for the rest of the run.
    struct Variant {
        std::shared_ptr<Texture> texture;
        uint64_t used;
    };
    std::map<int, Variant> variants_;
    size_t KeptCopies() const;
    struct TintEntry {
        uint32_t key;
        std::shared_ptr<Texture> texture;
        uint64_t used;
    };
    std::vector<TintEntry> tints_;
    uint64_t tintClock_ = 0;
};

// A part of a texture with a pivot and nine-slice borders (left, bottom, right, top in pixels).
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels, from the picture's top-left
    Vector2 pivot{0.5f, 0.5f};  // 0..1 from bottom-left
    float pixelsPerUnit = 100;
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    std::string name;

    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

    static std::vector<std::string> Extensions() { return Texture::Extensions(); }
    static std::shared_ptr<Sprite> LoadFile(const std::string& fullPath, const std::string& name);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
};

}  // namespace kyx
