#pragma once
// Blended rectangle fills written straight into a 32-bit ARGB surface. The software renderer
// blends a fill pixel by pixel through a generic path; this loop gives the same bytes (the same
// rounding, the same pixel rectangle) several times faster, which matters when menu panels
// overlap across the whole frame.
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;

namespace kyx {

// The pixels the software renderer fills for a float rectangle, before clipping.
SDL_Rect FillPixels(const SDL_FRect& rect);

// Blends the colour over the pixels of rect inside clip (both in surface pixels). False when the
// surface is not 32-bit ARGB, so the caller draws the usual way.
bool BlendFillArgb(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect* clip, unsigned char r,
                   unsigned char g, unsigned char b, unsigned char a);

}  // namespace kyx
