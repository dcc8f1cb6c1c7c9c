// One offscreen frame with the software renderer: 200 sprites and 50 text labels at 1280x720.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace kyx;

static void BM_OffscreenFrame(benchmark::State& state) {
    // Must come before Open: SDL's dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Engine engine;
    RenderSystem render;
    if (!render.Open({RenderMode::Offscreen, 1280, 720})) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine.AddSystem(&render);
    GameObject::Create("Main Camera")->AddComponent<Camera>()->orthographicSize = 3.6f;

    // A card-like picture: 64x96 with a border.
    std::vector<uint32_t> pixels(64 * 96);
    // The border is three pixels wide on each side: columns 0 to 2 and 61 to 63, rows 0 to 2 and
    // 93 to 95.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[static_cast<size_t>(y * 64 + x)] =
                (x < 3 || y < 3 || x > 60 || y > 92) ? 0x202020FFu : 0xD0C8B0FFu;
    auto sprite = Sprite::Create(Texture::FromPixels(64, 96, pixels));
    for (int i = 0; i < 200; ++i) {
        GameObject* o = GameObject::Create("Sprite");
        // Twenty columns by ten rows, 0.62 apart: sprite 25 is in column 5 of row 1, at (-2.9,
        // -2.38).
        o->transform().localPosition = {-6.0f + (i % 20) * 0.62f, -3.0f + (i / 20) * 0.62f, 0};
        if (i % 7 == 0) o->transform().localEulerAngles.z = 15;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->color = {1, 1 - (i % 5) * 0.1f, 1, i % 3 == 0 ? 0.8f : 1};
        // Neighbours get different orders from 0 to 3, so sorting order does not follow creation
        // order.
        r->sortingOrder = i % 4;
    }
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        GameObject* label = GameObject::Create("Label", canvasObject);
        auto* rt = RectTransform::Of(label);
        // Anchors and pivot at zero make the position below the offset of the label's own corner
        // from the canvas's.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        // Five columns by ten rows: label 49 starts at (1020, 632) and with its size ends at
        // (1260, 692), within 1280 by 720.
        rt->anchoredPosition = {20.f + (i % 5) * 250, 20.f + (i / 5) * 68};
        rt->sizeDelta = {240, 60};
        auto* t = label->AddComponent<Text>();
        // The numbers make each label's string different, and the tags and Cyrillic letters bring
        // in colour, bold and non-ASCII text.
        t->text = "<color=#00FF00>" + std::to_string(i + 3) + "</color> Label " + std::to_string(i) +
                  " <b>Текст</b>";
        t->fontSize = 22;
        t->alignment = TextAnchor::MiddleLeft;
    }
    engine.RunFrames(2);  // warm the text and texture caches
    for (auto _ : state) engine.Frame(engine.FrameSeconds());
    state.counters["draw_calls"] = render.lastDrawCalls();
    // The renderer is a local declared after the engine, so it is destroyed first; removing it
    // here keeps the engine from holding a dead system.
    engine.RemoveSystem(&render);
}
BENCHMARK(BM_OffscreenFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
