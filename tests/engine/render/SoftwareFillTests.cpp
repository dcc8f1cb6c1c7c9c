#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/render/SoftwareFill.h"

namespace {

// A surface of random pixels (alpha included), the same for both fills.
SDL_Surface* Noise(std::mt19937& random) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 61, 47, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < s->h * s->pitch / 4; ++i) p[i] = random();
    return s;
}

// The direct fill gives the software renderer's bytes for every colour and alpha, fractional and
// outlying rectangles, and clip rectangles (an empty clip included).
TEST(SoftwareFill, GivesTheSoftwareRenderersBytes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(-20.f, 80.f);
    int changed = 0;
    for (int round = 0; round < 400; ++round) {
        SDL_Surface* expected = Noise(random);
        SDL_Surface* actual = SDL_DuplicateSurface(expected);
        SDL_Surface* before = SDL_DuplicateSurface(expected);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // Opaque fills take a path of their own: a quarter of the later rounds are opaque.
        const Uint8 r = random(), g = random(), b = random(),
                    a = round < 256 ? round : (round % 4 == 0 ? 255 : random());
        SDL_FRect rect{coord(random), coord(random), coord(random), coord(random)};
        if (round % 3 == 0)
            rect = {std::floor(rect.x), std::floor(rect.y), std::floor(rect.w), std::floor(rect.h)};
        SDL_Rect clip{static_cast<int>(coord(random)), static_cast<int>(coord(random)), 30, 25};
        if (round % 7 == 0) clip = {-1, -1, 1, 1};
        const bool clipped = round % 2 == 1;
        if (clipped) SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_RenderFillRectF(renderer, &rect);
        SDL_RenderFlush(renderer);
        ASSERT_TRUE(kyx::BlendFillArgb(actual, kyx::FillPixels(rect), clipped ? &clip : nullptr, r, g, b, a));
        ASSERT_EQ(std::memcmp(expected->pixels, actual->pixels, expected->h * expected->pitch), 0)
            << "round " << round << " colour " << int(r) << "," << int(g) << "," << int(b) << "," << int(a)
            << " rect " << rect.x << "," << rect.y << " " << rect.w << "x" << rect.h;
        changed += std::memcmp(before->pixels, actual->pixels, actual->h * actual->pitch) != 0;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(before);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(actual);
    }
    EXPECT_GT(changed, 80);  // the cases are not all empty
}

TEST(SoftwareFill, LeavesOtherPixelFormatsToTheRenderer) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(kyx::BlendFillArgb(s, {0, 0, 4, 4}, nullptr, 1, 2, 3, 4));
    SDL_FreeSurface(s);
}

}  // namespace
