#include "engine/render/SoftwareFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

inline uint32_t BlendPixel(uint32_t p, uint32_t inva, uint32_t premultiplied) {
    return (KeepShare(p & kLanes, inva) | KeepShare((p >> 8) & kLanes, inva) << 8) + premultiplied;
}

// One row of pixels: four at a time on vector lanes where there are any, each byte widened to 16
// bits (a byte times a share stays below 2^16), the same rounding as Div255, then the colour
// added, again with no carry between bytes.
void BlendRow(uint32_t* pixels, int count, uint16_t inva, uint32_t premultiplied) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1),
                  share = _mm_set1_epi16(static_cast<short>(inva)),
                  colour = _mm_set1_epi32(static_cast<int>(premultiplied));
    auto keep = [&](__m128i wide) {
        const __m128i product = _mm_mullo_epi16(wide, share);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(product, one), _mm_srli_epi16(product, 8)), 8);
    };
    for (; x + 4 <= count; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(pixels + x);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i kept =
            _mm_packus_epi16(keep(_mm_unpacklo_epi8(p, zero)), keep(_mm_unpackhi_epi8(p, zero)));
        _mm_storeu_si128(at, _mm_add_epi8(kept, colour));
    }
#endif
    for (; x < count; ++x) pixels[x] = BlendPixel(pixels[x], inva, premultiplied);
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
    // The rectangle's bounds in locals: its address went to SDL, so the compiler would otherwise
    // read them again after every store.
    const int left = fill.x, top = fill.y, width = fill.w, bottom = fill.y + fill.h;
    const int pitch = surface->pitch;
    for (int y = top; y < bottom; ++y)
        BlendRow(reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * pitch) + left, width, inva,
                 premultiplied);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

}  // namespace kyx
