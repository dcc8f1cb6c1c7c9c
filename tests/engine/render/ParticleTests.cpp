/*
 * Tests how a particle system emits, ages, stops and draws. The first four tests build effects
 * with Effect() and step them by hand through Simulate, so they need no renderer and no frame
 * loop. The fixture tests open an offscreen renderer, let the engine run frames and then read
 * pixels back. Both kinds need a live Engine before the first GameObject is created, which is why
 * it is declared first in each test and is a member of the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace kyx;

namespace {

// Builds an effect that waits for an explicit Play, with ranges for lifetime and speed so that the
// seed has something to vary. Tests override only the settings they depend on. A parent makes the
// effect part of that object's hierarchy.
ParticleSystem* Effect(const char* name, GameObject* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->settings.lifetime = {0.5f, 1.5f};
    p->settings.speed = {1, 3};
    p->settings.rateOverTime = 40;
    return p;
}

TEST(Particles, TheSameSeedAndFrameTimesGiveTheSameParticlesAndAnotherSeedOthers) {
    Engine engine;
    ParticleSystem* a = Effect("A");
    ParticleSystem* b = Effect("B");
    ParticleSystem* c = Effect("C");
    a->Seed(7);
    b->Seed(7);
    c->Seed(8);
    for (ParticleSystem* p : {a, b, c}) {
        p->settings.looping = true;
        p->Play();
    }
    // The uneven steps add up to 0.902 s, so at 40 a second about 36 particles come out. Those
    // born in the last half second, about 20, cannot have reached the shortest lifetime of 0.5 s.
    for (float dt : {0.033f, 0.02f, 0.05f, 0.033f, 0.1f, 0.033f, 0.2f, 0.4f, 0.033f})
        for (ParticleSystem* p : {a, b, c}) p->Simulate(dt);
    // Keeps the comparisons below from passing on empty effects.
    EXPECT_GT(a->particleCount(), 10);
    EXPECT_EQ(a->particleCount(), b->particleCount());
    EXPECT_EQ(a->WorldBounds(), b->WorldBounds());
    EXPECT_NE(a->WorldBounds(), c->WorldBounds());
}

TEST(Particles, ACycleEmitsItsBurstAndRateThenStopsAndTheLastParticleEndsTheEffect) {
    Engine engine;
    ParticleSystem* p = Effect("Burst");
    p->settings.burst = 10;
    p->settings.rateOverTime = 50;
    p->settings.lifetime = {2, 2};
    p->Play();
    // Play puts the burst out at once, before any Simulate.
    EXPECT_EQ(p->particleCount(), 10);
    for (int i = 0; i < 60; ++i) p->Simulate(0.02f);  // 1.2 s: the 1 s cycle is over
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 60);  // the burst and one second at 50 a second
    EXPECT_TRUE(p->IsAlive());
    for (int i = 0; i < 100; ++i) p->Simulate(0.02f);  // 3.2 s: the last one, out at 1 s, lived 2 s
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST(Particles, ThePoolCapsTheParticlesAndStopKeepsThoseOutWhileClearRemovesThem) {
    Engine engine;
    ParticleSystem* p = Effect("Capped");
    p->settings.maxParticles = 25;
    p->settings.looping = true;
    // Ten steps of 0.02 s ask for 200 particles, far over the cap of 25, and the 5 s lifetime
    // means none expires to make room.
    p->settings.rateOverTime = 1000;
    p->settings.lifetime = {5, 5};
    p->Play();
    for (int i = 0; i < 10; ++i) p->Simulate(0.02f);
    EXPECT_EQ(p->particleCount(), 25);
    p->Stop();
    p->Simulate(0.02f);
    EXPECT_EQ(p->particleCount(), 25);
    EXPECT_TRUE(p->IsAlive());
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->IsAlive());
}

TEST(Particles, PlayStopAndAliveReachTheChildObjectsEffectsWhenAsked) {
    Engine engine;
    ParticleSystem* root = Effect("Root");
    ParticleSystem* child = Effect("Child", &root->gameObject());
    ParticleSystem* grandChild = Effect("GrandChild", &child->gameObject());
    // With false the call stays on this one effect; without an argument it reaches the whole
    // subtree, grandchildren included.
    root->Play(false);
    EXPECT_FALSE(child->isEmitting());
    root->Play();
    EXPECT_TRUE(grandChild->isEmitting());
    root->Stop(false);
    root->Clear(false);
    EXPECT_TRUE(root->IsAlive());  // its children still emit
    EXPECT_FALSE(root->IsAlive(false));
    root->Stop();
    root->Clear();
    EXPECT_FALSE(root->IsAlive());
}

// A 320x240 offscreen frame at 100 pixels per unit on black.
class OffscreenParticles : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(render.Open({RenderMode::Offscreen, 320, 240}));
        engine.AddSystem(&render);
        auto* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        // The orthographic size is half the view height: 2.4 units over 240 pixels give the 100
        // pixels per unit used below.
        camera->orthographicSize = 1.2f;
        camera->backgroundColor = Color::Black();
    }
    // The render system is a member declared after the engine and so destroyed before it; it has
    // to be unregistered while both still exist.
    void TearDown() override { engine.RemoveSystem(&render); }
    Engine engine;
    RenderSystem render;
};

TEST_F(OffscreenParticles, TheFrameMovesThemOnTheVirtualClockAndTheWorldPassDrawsThem) {
    ParticleSystem* p = Effect("Falling");
    p->playOnAwake = true;
    p->settings.burst = 20;
    p->settings.rateOverTime = 0;
    // Without speed all 20 particles stay on one point, so a single pixel and the centre of the
    // bounds tell where they are.
    p->settings.speed = {0, 0};
    p->settings.lifetime = {10, 10};
    p->settings.startSize = {0.2f, 0.2f};
    p->settings.endColor = Color::White();
    p->settings.gravity = {0, -2};
    p->startColor = {1, 0, 0, 1};
    engine.RunFrames(1);
    EXPECT_EQ(p->particleCount(), 20);
    Color at = render.ReadPixel(160, 120);
    EXPECT_NEAR(at.r, 1, 0.02f);
    EXPECT_NEAR(at.g, 0, 0.02f);
    engine.RunFor(1);  // about one unit down: y = -g t^2 / 2 (a frame's step more)
    const Rect bounds = p->WorldBounds();
    const float y = bounds.y + bounds.height / 2;
    EXPECT_NEAR(y, -1, 0.15f);
    EXPECT_NEAR(render.ReadPixel(160, 120).r, 0, 0.02f);
    // Pixel rows grow downwards: y = -1 gives row 120 + 100 = 220, still inside the 240 rows.
    EXPECT_NEAR(render.ReadPixel(160, 120 - static_cast<int>(y * 100)).r, 1, 0.02f);
}

TEST_F(OffscreenParticles, TheThresholdOfAMaterialDissolvesWhatItDraws) {
    auto* sprite = GameObject::Create("Overlay")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(Texture::Solid(100, 100, Color::White()));
    sprite->material = Material::Create("dissolve overlay");
    auto shown = [&] {
        int lit = 0;
        // Samples 30 by 30 points, 900 in all, so threshold 0 must leave every one lit and
        // threshold 1 none.
        for (int y = 75; y < 165; y += 3)
            for (int x = 115; x < 205; x += 3) lit += render.ReadPixel(x, y).r > 0.5f;
        return lit;
    };
    for (auto [threshold, low, high] : {std::tuple{0.f, 900, 900}, {0.5f, 300, 600}, {1.f, 0, 0}}) {
        sprite->material->SetFloat("_Threshold", threshold);
        engine.RunFrames(1);
        EXPECT_GE(shown(), low) << threshold;
        EXPECT_LE(shown(), high) << threshold;
    }
}

}  // namespace
