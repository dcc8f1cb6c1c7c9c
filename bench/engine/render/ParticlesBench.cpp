// One frame's step of 2,000 live particles: the pool's aging, motion and packing.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

using namespace kyx;

static void BM_ParticlesUpdate(benchmark::State& state) {
    Engine engine;
    auto* effect = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    effect->playOnAwake = false;
    effect->settings.maxParticles = 2000;
    effect->settings.burst = 2000;
    effect->settings.looping = true;
    effect->settings.duration = 1;
    effect->settings.rateOverTime = 2000;  // what dies is replaced, so the pool stays full
    effect->settings.lifetime = {0.5f, 1.5f};
    effect->settings.speed = {1, 4};
    effect->settings.gravity = {0, -3};
    effect->Seed(42);
    effect->Play();
    for (auto _ : state) {
        effect->Simulate(1.f / 30);
        benchmark::DoNotOptimize(effect->particleCount());
    }
    state.counters["live"] = effect->particleCount();
}
BENCHMARK(BM_ParticlesUpdate)->Unit(benchmark::kMicrosecond);
