/*
 * Decodes files, memory or packed pixels into SDL surfaces of one 32-bit format; the Texture
 * constructor does the conversion and takes ownership. That surface is the source for everything
 * else: Acquire uploads it for one renderer at a time, while WithEffects and Tinted build altered
 * copies and cache them by quantised key. Code that writes surface pixels in place must call
 * MarkPixelsChanged afterwards, or draws go on using the old copies. Sprite::Create puts a
 * rectangle, pivot and scale on top of a shared texture.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/PictureHeader.h"

namespace kyx {
namespace {
// Pictures are kept in the format the software renderer draws into, so blits need no conversion.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
// Byte offsets of the channels in a pixel's memory. ARGB8888 is a packed 32-bit value, so a
// little-endian machine stores blue first and alpha last.
constexpr int R = 2, G = 1, B = 0, A = 3;
#else
constexpr int R = 1, G = 2, B = 3, A = 0;
#endif

// Consumes its argument: the surface comes back unchanged or is freed after conversion, so callers
// may use only the result. Null stays null, and a failed conversion also gives null.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == kFormat) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, kFormat, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Clamps before scaling so the cast cannot wrap, and rounds to nearest: 0.5 becomes 127.5, then
// 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.f));
}

// Stable per-pixel noise for the dissolve effect.
float Noise(int x, int y) {
    // Unsigned arithmetic makes the overflow wrap in a defined way. The result depends on the
    // position alone, so a pixel keeps its value at every dissolve amount.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.f;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : surface_(ToRgba(surface)), name_(std::move(name)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
}

Texture::~Texture() {
    // Destroying a renderer also frees its textures. Once the owner token has expired the pointer
    // is dead and must not be destroyed again.
    if (texture_ && !textureOwner_.expired()) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& fullPath, const std::string& name) {
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        Debug::LogError("Texture: cannot decode " + fullPath + ": " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(s, name);
}

std::shared_ptr<Texture> Texture::FromBytes(const std::string& bytes, std::string name) {
    // Bundle pictures come from outside: a header may claim any size, and the decoder allocates it.
    std::string error;
    auto header = ReadBoundedPictureHeader(bytes, error);
    if (!header) {
        Debug::LogError("Texture: cannot decode picture " + name + ": " + error);
        return nullptr;
    }
    // SDL reads straight from bytes without copying, which works because decoding ends before this
    // function returns. The 1 passed to the loader closes rw on success and on failure.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s =
        rw ? IMG_LoadTyped_RW(rw, 1, header->format == PictureHeader::Format::Png ? "PNG" : "JPG") : nullptr;
    if (!s) {
        Debug::LogError("Texture: cannot decode picture " + name + ": " + IMG_GetError());
        return nullptr;
    }
    return std::make_shared<Texture>(s, std::move(name));
}

// Takes one value per pixel, row by row from the top, with red in the highest byte and alpha in
// the lowest: 0xFF000080 is red at alpha 128. The vector must hold at least width * height values.
std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const std::vector<uint32_t>& rgba,
                                             std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kFormat);
    if (!s) return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t v = rgba[static_cast<size_t>(y * width + x)];
            // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[R] = static_cast<uint8_t>(v >> 24);
            p[G] = static_cast<uint8_t>(v >> 16);
            p[B] = static_cast<uint8_t>(v >> 8);
            p[A] = static_cast<uint8_t>(v);
        }
    return std::make_shared<Texture>(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color c) {
    // Packs in the order FromPixels unpacks: red 1 with alpha 0.5 gives 0xFF000080.
    uint32_t v = (uint32_t(ToByte(c.r)) << 24) | (uint32_t(ToByte(c.g)) << 16) |
                 (uint32_t(ToByte(c.b)) << 8) | ToByte(c.a);
    return FromPixels(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), v), "solid");
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = Solid(1, 1, Color::White());
    return white;
}

Color Texture::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[R] / 255.f, p[G] / 255.f, p[B] / 255.f, p[A] / 255.f};
}

// Drops the uploaded copy and both caches. Variants a caller still holds stay alive and keep
// showing the old pixels.
void Texture::MarkPixelsChanged() {
    if (texture_ && !textureOwner_.expired()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureOwner_.reset();
    variants_.clear();
    tints_.clear();
}

SDL_Texture* Texture::Acquire(SDL_Renderer* renderer, const std::shared_ptr<void>& owner) {
    if (!renderer || !surface_) return nullptr;
    // A different live owner means another renderer, whose textures cannot be shared, so the copy
    // is made again. An expired token locks to null and cannot match a live owner.
    if (texture_ && textureOwner_.lock() == owner) return texture_;
    if (texture_ && !textureOwner_.expired()) SDL_DestroyTexture(texture_);
    // A failed upload leaves texture_ null, so the next call tries again.
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    textureOwner_ = owner;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return texture_;
}

// Number of copies that fit in 4 MB, held between 4 and 64. A 256x256 picture takes 262144 bytes,
// giving 16; a 1024x1024 one would give 1, but the floor raises it to 4, beyond the budget. An
// empty picture avoids the division and gets 64.
size_t Texture::KeptCopies() const {
    const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    return std::clamp<size_t>(bytes ? (4u << 20) / bytes : 64, 4, 64);
}

// Null means there is no altered copy, either because both amounts round to zero or because
// duplication failed. Amounts snap to 32 steps, so 0.01 counts as zero and nearby values share one
// copy.
std::shared_ptr<Texture> Texture::WithEffects(float grayScale, float dissolveAmount) {
    int g = static_cast<int>(std::lround(Clamp01(grayScale) * 32));
    int d = static_cast<int>(std::lround(Clamp01(dissolveAmount) * 32));
    if (g == 0 && d == 0) return nullptr;
    // d is at most 32, below the factor 64, so no two pairs collide: g = 16 and d = 8 give 1032.
    int key = g * 64 + d;
    // One counter stamps uses in both caches; only the order of the stamps within a cache matters
    // for eviction.
    ++tintClock_;
    if (auto it = variants_.find(key); it != variants_.end()) {
        it->second.used = tintClock_;
        return it->second.texture;
    }
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) return nullptr;
    float gray = g / 32.f, dissolve = d / 32.f;
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = row + x * 4;
            if (gray > 0) {
                // The brightness is taken before any channel is overwritten. Full grey sets all
                // three channels to it, and smaller amounts move them part of the way.
                float lum = 0.299f * p[R] + 0.587f * p[G] + 0.114f * p[B];
                for (int i : {R, G, B}) p[i] = static_cast<uint8_t>(p[i] + (lum - p[i]) * gray);
            }
            // A pixel goes once the amount passes its noise value, so a rising dissolve only adds
            // holes and never brings a pixel back.
            if (dissolve > 0 && Noise(x, y) < dissolve) p[A] = 0;
        }
    }
    auto variant = std::make_shared<Texture>(copy, name_);
    // Evicting before the insertion keeps the new copy from being chosen and the count within the
    // limit. A caller's shared_ptr keeps an evicted copy alive.
    if (variants_.size() >= KeptCopies())
        variants_.erase(std::min_element(variants_.begin(), variants_.end(),
                                         [](auto& a, auto& b) { return a.second.used < b.second.used; }));
    variants_[key] = {variant, tintClock_};
    return variant;
}

std::shared_ptr<Texture> Texture::Tinted(Color c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 63)); };
    // Six bits per channel, 0 to 63, fill a 24-bit key without overlap. A channel of 0.5 becomes
    // 31.5 and rounds to 32.
    uint32_t key = (q(c.r) << 18) | (q(c.g) << 12) | (q(c.b) << 6) | q(c.a);
    ++tintClock_;
    for (auto& e : tints_)
        if (e.key == key) {
            e.used = tintClock_;
            return e.texture;
        }
    SDL_Surface* copy = SDL_DuplicateSurface(surface_);
    if (!copy) return nullptr;
    // The factors come from the quantised values, not from c, so the cached pixels do not depend
    // on which colour sharing the key came first.
    const float k[4] = {q(c.r) / 63.f, q(c.g) / 63.f, q(c.b) / 63.f, q(c.a) / 63.f};
    for (int y = 0; y < height_; ++y) {
        uint8_t* row = static_cast<uint8_t*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < width_; ++x) {
            uint8_t* p = row + x * 4;
            // Adding 0.5 makes the truncating cast round. The factor is at most 1, so 255 gives
            // 255.5 and still fits; 200 at 32/63 gives 102.
            p[R] = static_cast<uint8_t>(p[R] * k[0] + 0.5f);
            p[G] = static_cast<uint8_t>(p[G] * k[1] + 0.5f);
            p[B] = static_cast<uint8_t>(p[B] * k[2] + 0.5f);
            p[A] = static_cast<uint8_t>(p[A] * k[3] + 0.5f);
        }
    }
    auto tinted = std::make_shared<Texture>(copy, name_);
    // Several tints of one picture are common (cards of each colour); keep about 4 MB of them.
    if (tints_.size() >= KeptCopies()) {
        auto oldest =
            std::min_element(tints_.begin(), tints_.end(), [](auto& a, auto& b) { return a.used < b.used; });
        tints_.erase(oldest);
    }
    tints_.push_back({key, tinted, tintClock_});
    return tinted;
}

std::shared_ptr<Sprite> Sprite::LoadFile(const std::string& fullPath, const std::string& name) {
    auto texture = Texture::LoadFile(fullPath, name);
    if (!texture) return nullptr;
    auto sprite = Create(texture);
    // Keeps what follows the last slash, so "cards/ace.png" becomes "ace.png"; a name without a
    // slash stays whole.
    sprite->name = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
    return sprite;
}

// A rect without positive width and height, such as the default, selects the whole picture. The
// texture must not be null, as its size or name is read here.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    if (rect.width <= 0 || rect.height <= 0)
        rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    // Read through s->texture because the parameter has been moved from.
    s->name = s->texture->name();
    return s;
}

}  // namespace kyx
