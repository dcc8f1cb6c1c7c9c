// The menu scene's props on the virtual clock, clicked through the event system as a mouse would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "src/presentation/kit/AlphaFades.h"
#include "src/presentation/props/MenuProps.h"
#include "src/presentation/kit/ObjectMovement.h"
#include "src/presentation/effects/CameraEffects.h"

using namespace kyx;

namespace {

// Shares one engine, event system and renderer between the helpers and the tests. The engine is
// declared first, so it is destroyed last, and TearDown takes both systems out of it before their
// own destructors run.
class MenuProps : public ::testing::Test {
  protected:
    // The dummy video driver has to be in the environment before the renderer opens. Null mode
    // draws to no window but still has a 1280 by 720 size.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        render.Open({RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
    }
    // The object has no parent, so the local position given here is also its world position. The
    // collider of radius 1 is what makes it something a pointer can hit.
    GameObject* Clickable(const char* name, Vector3 at) {
        GameObject* object = GameObject::Create(name);
        object->transform().localPosition = at;
        object->AddComponent<CircleCollider2D>()->radius = 1;
        return object;
    }
    // A press and a release over the object, delivered in the next frame.
    void Click(GameObject* object) {
        // The click goes in as screen coordinates taken from where the object is now, so a moving
        // object is still hit. One frame has run by the time this returns, and callers therefore
        // see the state after that frame's update.
        Vector2 at = EventSystem::WorldToScreen(object->transform().position());
        events.InjectPointerMove(at);
        events.InjectClick(at);
        engine.RunFrames(1);
    }
    Engine engine;  // 30 frames per second
    EventSystem events;
    RenderSystem render;
};

TEST_F(MenuProps, EachClickThrowsTheSphereIntoAFastSpinEitherWayThatSettlesBackWhileItBobs) {
    GameObject* object = Clickable("Sphere", {-3, 1, 0});
    auto* sphere = object->AddComponent<icosphere>();
    // Seeded before the first frame, so the random draws made from this generator repeat on every
    // run.
    sphere->random.Reseed(7);
    sphere->travel = 0.5f;
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(sphere->origYPos, 1);
    EXPECT_EQ(sphere->speed, sphere->origSpeed);
    EXPECT_LE(std::fabs(sphere->origSpeed), 30);
    EXPECT_GE(sphere->displacement, 0);
    EXPECT_LE(sphere->displacement, 1);

    // The length of one engine frame, needed to predict a single step of the spin.
    const float dt = 1.f / 30;
    int fastLeft = 0, fastRight = 0;
    for (int click = 0; click < 12; ++click) {
        const float before = sphere->speed;
        Click(object);
        // The click's frame set the spin, then took its first step back toward the sphere's own.
        bool matched = false;
        // Either sign may have been thrown, so both are tried. One frame closes 2/30, or 1/15, of
        // the gap to the sphere's own speed: were the throw 300 and that speed 0, the reading
        // would be 280.
        for (float thrown : {icosphere::kClickSpeed, -icosphere::kClickSpeed})
            if (std::fabs(sphere->speed - (thrown + (sphere->origSpeed - thrown) * 2 * dt)) < 0.01f) {
                matched = true;
                (thrown > 0 ? fastRight : fastLeft)++;
            }
        EXPECT_TRUE(matched) << "click " << click << ": " << before << " -> " << sphere->speed;
        // The waits cycle through 0, 0.1 and 0.2 seconds, so the next click lands at different
        // stages of the slowdown. A throw must replace the current speed, not add to it, or the
        // match above would fail.
        engine.RunFor(0.1 * (click % 3));  // clicked again at full, half and little speed
    }
    EXPECT_GT(fastLeft, 0);
    EXPECT_GT(fastRight, 0);

    // Six seconds are 180 frames. Closing 1/15 of the gap each time would still leave about four
    // millionths of it, while the next compare is exact, so the sphere has to land on its own
    // speed and not just near it.
    engine.RunFor(6);
    EXPECT_EQ(sphere->speed, sphere->origSpeed) << "settled back exactly";
    // Bobbing: local y follows the spin's own clock; x and z stay.
    const Vector3 at = object->transform().localPosition;
    // With a start height of 1 and a travel of 0.5, y swings between 0.5 and 1.5. The displacement
    // shifts the phase of the sine.
    EXPECT_NEAR(at.y, 1 + 0.5f * std::sin(sphere->timeSoFar + sphere->displacement), 1e-4f);
    // Twelve clicks must not have restarted the bobbing clock: it stays within one and a half
    // frames of engine time.
    EXPECT_NEAR(sphere->timeSoFar, Time::time(), 0.05);
    EXPECT_EQ(at.x, -3);
    EXPECT_EQ(at.z, 0);
}

TEST_F(MenuProps, TheTurbineTakesOneClickPerAnimationTimeAndItsRotorStopsOnceThenWhipsRoundAndRunsAgain) {
    GameObject* object = Clickable("Turbine", {2, 0, 0});
    GameObject* hub = GameObject::Create("Accelerator", object);
    // A start angle other than zero shows that the turn is added to it: 10 + 180 gives the 190
    // checked below.
    hub->transform().localEulerAngles.z = 10;
    auto* rotor = GameObject::Create("Blades", hub)->AddComponent<Fx_Rotator>();
    rotor->Zspeed = 90;
    auto* turbine = object->AddComponent<TurbinaController>();
    turbine->rotator = rotor;
    turbine->accelerator = hub;
    turbine->angleToAccelerate = 180;
    turbine->animationTime = 1;
    int clicks = 0;
    // The test does the wiring here: one accepted click both halts the rotor and turns the hub,
    // over the same second. The counter shows how many clicks got through.
    turbine->onClickEvent.AddListener([&] {
        ++clicks;
        turbine->StopRotating(turbine->animationTime);
        turbine->Accelerate(turbine->animationTime);
    });
    engine.RunFrames(1);

    Click(object);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(turbine->interactive);
    EXPECT_FALSE(rotor->enabled());
    const float stoppedAt = rotor->transform().localEulerAngles.z;

    // Clicks and a second stop while it rests change nothing: the rotor still runs after 1 s.
    float widest = 0;
    // Covers about the first half of the one-second rest. The stop of 5 seconds at step 5 would
    // keep the rotor off well past the later checks if it replaced the stop already running.
    for (int i = 0; i < 10; ++i) {
        if (i == 3) Click(object);
        if (i == 5) turbine->StopRotating(5);
        engine.RunFor(0.05);
        // The largest angle has to be collected during the turn, because the hub rests at 190
        // whether or not it overshot.
        widest = std::max(widest, hub->transform().localEulerAngles.z);
    }
    EXPECT_EQ(clicks, 1) << "ignored for animationTime";
    EXPECT_EQ(rotor->transform().localEulerAngles.z, stoppedAt) << "stopped while resting";
    engine.RunUntil([&] { return turbine->interactive; }, 2);
    // Gives the released rotor frames in which to turn, so that its angle can exceed the one it
    // stopped at.
    engine.RunFrames(2);
    EXPECT_TRUE(rotor->enabled());
    EXPECT_GT(rotor->transform().localEulerAngles.z, stoppedAt);
    EXPECT_GT(widest, 190) << "ease-out-back goes past the turn before it settles";
    EXPECT_NEAR(hub->transform().localEulerAngles.z, 190, 0.01f);

    Click(object);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MenuProps, TheLightFadesInWhenItsMoverReachesWaypointOneAndOutAtWaypointZeroWhileEnabled) {
    GameObject* light = GameObject::Create("Light");
    auto* glow = light->AddComponent<SpriteRenderer>();
    glow->sprite = Sprite::Create(Texture::Solid(8, 8, Color::White()));
    glow->color.a = 0;
    auto* mover = light->AddComponent<ObjectMovement>();
    // The mover must stay put until the test names a waypoint, otherwise it would trigger fades of
    // its own.
    mover->autoGoToNextPoint = false;
    mover->objectPositions = {{5, {0, 0, 0}}, {5, {2, 0, 0}}};
    auto* fader = light->AddComponent<AlphaFadeSpriteRend>();
    fader->speed = 2;  // half a second
    auto* shadowcell = light->AddComponent<ShadowcellLight>();
    engine.RunFrames(2);

    // Sends the mover to a waypoint, waits for the arrival and returns the alpha after the fade.
    // The listener captures a local by reference, so it must be removed before the lambda returns,
    // or a later arrival would write to a variable that is gone. The extra 0.7 seconds outlast the
    // half-second fade.
    auto reach = [&](int point) {
        bool arrived = false;
        int id = mover->OnFinalPosition.AddListener([&](int p) { arrived = p == point; });
        mover->MoveToPoint(point);
        engine.RunUntil([&] { return arrived; }, 3);
        mover->OnFinalPosition.RemoveListener(id);
        engine.RunFor(0.7);
        return glow->color.a;
    };
    EXPECT_FLOAT_EQ(reach(1), 1);
    EXPECT_FLOAT_EQ(reach(0), 0);
    shadowcell->SetEnabled(false);
    EXPECT_FLOAT_EQ(reach(1), 0) << "a disabled light does not listen";
    shadowcell->SetEnabled(true);
    // The light is already dark here, so this trip only puts the mover back at waypoint zero, from
    // where it can arrive at waypoint one again.
    EXPECT_FLOAT_EQ(reach(0), 0);
    EXPECT_FLOAT_EQ(reach(1), 1) << "listening again";
}

TEST_F(MenuProps, TheHelicopterStartsOverPastItsHighestPointAndTheJumpLeavesNoStreak) {
    GameObject* helicopter = GameObject::Create("Helicopter");
    helicopter->transform().localPosition = {1, -2, 0};
    auto* reset = helicopter->AddComponent<ResetHelicopterPosition>();
    reset->maxYPosition = 1;
    auto* trail = GameObject::Create("Trail", helicopter)->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    reset->trails.push_back(trail);
    engine.RunFrames(1);
    EXPECT_EQ(reset->startPos, (Vector3{1, -2, 0}));

    // Climbs 3 units a second from above; the reset comes when it is past y 1.
    bool jumped = false;
    size_t longest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        // From -2 at 0.1 a frame, y passes 1 after about 30 frames, well within the 120 allowed.
        helicopter->transform().localPosition.y += 0.1f;
        engine.RunFrames(1);
        longest = std::max(longest, trail->points().size());
        for (const TrailRenderer::Point& p : trail->points())
            EXPECT_LE(Time::time() - p.time, trail->time + 1e-6) << "points age out";
        // The flag is off for the frame of the jump alone. That frame must empty the trail and set
        // its time to 0; the next one restores the time.
        if (!reset->trailsActive) {
            jumped = true;
            EXPECT_EQ(helicopter->transform().localPosition, reset->startPos);
            EXPECT_EQ(trail->time, 0);
            EXPECT_TRUE(trail->points().empty()) << "cleared in the frame of the jump";
            engine.RunFrames(1);
            EXPECT_TRUE(reset->trailsActive);
            EXPECT_FLOAT_EQ(trail->time, ResetHelicopterPosition::kTrailSeconds);
            // The helicopter is back at y -2, so a point left from the flight near y 1 would be
            // joined to the new ones by a line down the screen.
            for (const TrailRenderer::Point& p : trail->points())
                EXPECT_LT(p.position.y, -1.5f) << "no streak";
            break;
        }
    }
    // Without this, a reset that never came would skip the checks inside the branch and the test
    // would still pass.
    EXPECT_TRUE(jumped);
    EXPECT_GE(longest, 3u) << "a trail while it flies";
}

}  // namespace
