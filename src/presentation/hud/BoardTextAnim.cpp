/*
 * Paints a table sign as six small pictures in memory and plays them as a shine that crosses the
 * plate. Create builds the object, its pictures and its seeded random source. Start draws the
 * first pause, then Update counts actualDelay down by one per call, using the same counter for the
 * pause and for the hold of each picture.
 */
#include "src/presentation/hud/BoardTextAnim.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kWidth = 48, kHeight = 10, kPictures = 6;
constexpr float kPixelsPerUnit = 4;

// The plate with its lettering strokes, and a bright band at the picture's step across it (none
// on the first picture, the one at rest).
std::shared_ptr<kyx::Sprite> SignPicture(int step) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth * kHeight));
    // Steps 1 to 5 centre the band at x = 9.6, 19.2 and so on up to 48; -100 is too far off to
    // light a pixel.
    const float band =
        step == 0 ? -100.f : static_cast<float>(kWidth) * static_cast<float>(step) / (kPictures - 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool edge = y == 0 || y == kHeight - 1 || x == 0 || x == kWidth - 1;
            const bool stroke = y >= 3 && y <= 6 && x >= 4 && x < kWidth - 4 && (x / 3) % 3 != 2;
            float light = edge ? 0.55f : (stroke ? 0.42f : 0.14f);
            const float near = std::abs(static_cast<float>(x) - band + static_cast<float>(y) * 0.6f);
            if (near < 5) light += (5 - near) / 5 * 0.5f;
            // An edge pixel at the band's centre reaches 0.55 + 0.5 = 1.05, hence the cap before
            // scaling to a byte.
            const auto c = static_cast<uint32_t>(std::fmin(light, 1.f) * 255);
            const uint32_t blue = std::min<uint32_t>(255, c + 30);
            pixels[static_cast<size_t>(y * kWidth + x)] = (c << 24) | (c << 16) | (blue << 8) | 0xE0u;
        }
    auto texture = kyx::Texture::FromPixels(kWidth, kHeight, pixels, "sign" + std::to_string(step));
    return kyx::Sprite::Create(texture, {}, {0.5f, 0.5f}, kPixelsPerUnit);
}

}  // namespace

BoardTextAnim* BoardTextAnim::Create(kyx::Vector3 at, uint64_t seed) {
    kyx::GameObject* o = kyx::GameObject::Create("BoardSign");
    o->transform().SetPosition(at);
    auto* sprite = o->AddComponent<kyx::SpriteRenderer>();
    auto* sign = o->AddComponent<BoardTextAnim>();
    sign->spriteRen = sprite;
    for (int i = 0; i < kPictures; ++i) sign->spritesAnim.push_back(SignPicture(i));
    sprite->sprite = sign->spritesAnim.front();
    sign->random.Reseed(seed);
    return sign;
}

void BoardTextAnim::Start() {
    actualFrame = 0;
    actualDelay = random.Range(200, maxFramesDelay);
}

void BoardTextAnim::Update() {
    --actualDelay;
    // With the default 4 ticks, a counter set to 0 changes picture on the fourth update, at -4, so
    // a pause of 200 lasts 204 updates.
    if (actualDelay > -ticksPerFrame || spritesAnim.empty()) return;
    if (actualFrame + 1 < static_cast<int>(spritesAnim.size())) {
        ++actualFrame;
        actualDelay = 0;
    } else {
        actualFrame = 0;
        actualDelay = random.Range(0, maxFramesDelay);
    }
    if (spriteRen) spriteRen->sprite = spritesAnim[static_cast<size_t>(actualFrame)];
}
