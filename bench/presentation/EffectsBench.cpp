// One rendered frame of the board effects at 1280x720 offscreen: a blaster burst every half second
// over twenty bullet holes, with kill dust and landing dust going on.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "src/presentation/effects/ParticleManager.h"

namespace {

void BM_BlasterFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    kyx::Engine engine;
    kyx::RenderSystem render;
    if (!render.Open({kyx::RenderMode::Offscreen, 1280, 720})) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine.AddSystem(&render);
    kyx::GameObject* eye = kyx::GameObject::Create("Main Camera");
    eye->AddComponent<kyx::Camera>()->orthographicSize = 40;
    eye->transform().SetPosition({0, 2, -50});
    std::array<kyx::Rect, 7> rows{};
    for (int r = 0; r < 7; ++r) rows[size_t(r)] = {-52.5f + 15 * r, -25, 15, 50};
    std::array<kyx::Rect, 4> slots{};
    for (int s = 0; s < 4; ++s) slots[size_t(s)] = {-34.5f + 15 * s, -24, 9, 11};
    ParticleManager* effects = ParticleManager::Create(rows, slots, 7);
    const kyx::Vector3 card{15, 10, 0};
    auto volley = [&] {
        // Twenty holes in all, the burst's own included.
        effects->DestroyAllBulletHoles();
        for (int i = 0; i < 19; ++i)
            effects->CastBulletHole(card + kyx::Vector3{float(i % 5) - 2, float(i / 5) - 2, -3});
        effects->CastBlasterParticle(card);
        effects->CastKillDustParticle(card);
        effects->CastDustParticle({-15, -10, 0});
    };
    volley();
    engine.RunFrames(2);
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 15 == 0) volley();
        engine.RunFrames(1);
    }
    state.counters["holes"] = static_cast<double>(effects->bulletHoles().size());
    engine.RemoveSystem(&render);
}

}  // namespace

BENCHMARK(BM_BlasterFrame)->Unit(benchmark::kMillisecond);
