#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

using namespace kyx;

namespace {

// A component with a little state to touch each update, as game components do.
struct Mover : Component {
    float x = 0, v = 1;
    void Update() override { x += v * static_cast<float>(Time::deltaTime()); }
    void FixedUpdate() override { v = -v; }
};

void Populate(int count) {
    for (int i = 0; i < count; ++i) GameObject::Create("m")->AddComponent<Mover>();
}

// One rendered frame without a tick in it: Update and LateUpdate of every component.
void BM_Frame1000Components(benchmark::State& state) {
    Engine engine;
    Populate(1000);
    engine.Frame(0);
    for (auto _ : state) engine.Frame(0.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Frame1000Components);

// One fixed tick (0.02 s frame): FixedUpdate plus the frame it sits in.
void BM_Tick1000Components(benchmark::State& state) {
    Engine engine;
    Populate(1000);
    engine.Frame(0);
    for (auto _ : state) engine.Frame(0.02);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Tick1000Components);

struct Waiter : Component {
    Sequence Loop() {
        for (;;) co_await NextFrame{};
    }
};

// 1,000 sequences resumed each frame.
void BM_SequenceResume(benchmark::State& state) {
    Engine engine;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    for (int i = 0; i < 1000; ++i) w->StartSequence(w->Loop());
    engine.Frame(0);
    for (auto _ : state) engine.Frame(0.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SequenceResume);

}  // namespace
