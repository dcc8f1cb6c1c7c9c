#include "engine/render/SoftwareFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace kyx {
namespace {
// x / 255 rounded down, as the software renderer divides, for x up to 255 * 255: in 16 bits, so
// that the loop runs on vector lanes.
inline uint16_t Div255(uint16_t x) {
    return static_cast<uint16_t>((x + 1 + (x >> 8)) >> 8);
}

// Two channels of a pixel, one in each 16-bit half of a word.
constexpr uint32_t kLanes = 0x00FF00FF;

// Div255(lane * share) for both lanes at once: a lane never passes 16 bits, so one pixel costs one
// load and one store (the loop stays cheap in unoptimised and sanitizer builds too).
inline uint32_t KeepShare(uint32_t lanes, uint32_t share) {
    const uint32_t x = lanes * share;
    return ((x + 0x00010001 + ((x >> 8) & kLanes)) >> 8) & kLanes;
}
}  // namespace

SDL_Rect FillPixels(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
            std::max(static_cast<int>(r.h), 1)};
}

bool BlendFillArgb(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect* clip, unsigned char r,
                   unsigned char g, unsigned char b, unsigned char a) {
    if (!surface || !surface->format || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_Rect area{0, 0, surface->w, surface->h};
    if (clip && !SDL_IntersectRect(&area, clip, &area)) return true;
    SDL_Rect fill;
    if (!SDL_IntersectRect(&area, &rect, &fill)) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // Each byte keeps (255 - a) of itself; the premultiplied colour is then added to whole pixels:
    // the two parts of a channel never sum past 255, so no byte carries into the next.
    const uint16_t inva = static_cast<uint16_t>(255 - a);
    const uint32_t premultiplied = uint32_t{a} << 24 | uint32_t{Div255(static_cast<uint16_t>(r * a))} << 16 |
                                   uint32_t{Div255(static_cast<uint16_t>(g * a))} << 8 |
                                   Div255(static_cast<uint16_t>(b * a));
    auto* base = static_cast<uint8_t*>(surface->pixels);
    if (a == 255) {
        // Nothing of what lies under an opaque fill stays: the pixels become the colour.
        for (int y = fill.y; y < fill.y + fill.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * surface->pitch) + fill.x;
            std::fill_n(row, fill.w, premultiplied);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return true;
    }
    for (int y = fill.y; y < fill.y + fill.h; ++y) {
        auto* pixels = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * surface->pitch) + fill.x;
        for (int x = 0; x < fill.w; ++x) {
            const uint32_t p = pixels[x];
            pixels[x] =
                (KeepShare(p & kLanes, inva) | KeepShare((p >> 8) & kLanes, inva) << 8) + premultiplied;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace kyx
