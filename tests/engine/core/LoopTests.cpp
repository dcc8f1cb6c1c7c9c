/*
 * Checks how the engine's loop turns elapsed time into fixed ticks and frames, and how a run ends.
 * Tests build an Engine, put a counting or quitting component on a new object, drive the loop by
 * hand through calls such as Frame, RunFor or RunTicks, and then read the counts. A tick stands
 * for 0.02 scaled seconds, so the expected numbers can be worked out on paper. The Engine comes
 * first in each test, since GameObject::Create is not told which engine it belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace kyx;

namespace {

struct TickCounter : Component {
    int ticks = 0, frames = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++frames; }
};

struct TickCase {
    int fps;
    double timeScale;
    double seconds;
    int expectedTicks;
};

class FixedTickCount : public ::testing::TestWithParam<TickCase> {};

// Scaled time divided by 0.02 gives the count: 30 fps at scale 0.5 for one second is 0.5 / 0.02 =
// 25 ticks, and scale 0 gives none. At 7 fps a frame lasts about 0.143 s, or 7.14 ticks, so the
// remainder has to carry over between frames to reach 150 in three seconds.
TEST_P(FixedTickCount, MatchesScaledTime) {
    const TickCase c = GetParam();
    Engine engine;
    engine.SetTargetFrameRate(c.fps);
    engine.time().timeScale = c.timeScale;
    auto* counter = GameObject::Create("c")->AddComponent<TickCounter>();
    engine.Frame(0.0);  // Start
    engine.RunFor(c.seconds);
    EXPECT_EQ(counter->ticks, c.expectedTicks);
    EXPECT_EQ(engine.time().fixedTickCount, c.expectedTicks);
}

INSTANTIATE_TEST_SUITE_P(Loop, FixedTickCount,
                         ::testing::Values(TickCase{30, 1.0, 1.0, 50}, TickCase{15, 1.0, 1.0, 50},
                                           TickCase{60, 1.0, 2.0, 100}, TickCase{50, 1.0, 1.0, 50},
                                           TickCase{30, 2.0, 1.0, 100}, TickCase{30, 0.5, 1.0, 25},
                                           TickCase{30, 0.0, 1.0, 0}, TickCase{7, 1.0, 3.0, 150}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is multiplied by ten to lose its point: 30 fps at 0.5 for one
                             // second becomes "30fps_scale5_1s". Names must also be unique, so
                             // cases have to differ in more than what the int casts cut off.
                             const TickCase& c = info.param;
                             return std::to_string(c.fps) + "fps_scale" +
                                    std::to_string(int(c.timeScale * 10)) + "_" +
                                    std::to_string(int(c.seconds)) + "s";
                         });

TEST(Loop, RunTicksStopsExactlyAndInterleavesFrames) {
    Engine engine;  // 30 fps: frames carry one or two ticks
    auto* counter = GameObject::Create("c")->AddComponent<TickCounter>();
    engine.RunTicks(7);
    EXPECT_EQ(counter->ticks, 7);
    engine.RunTicks(50);
    EXPECT_EQ(counter->ticks, 57);
    // 57 ticks last 1.14 s, which is 34.2 frames at 30 fps; integer division makes the lower bound
    // 34 and the upper one 36, leaving room for frames cut short where a run stopped.
    EXPECT_GE(counter->frames, 57 * 30 / 50);
    EXPECT_LE(counter->frames, 57 * 30 / 50 + 2);
}

TEST(Loop, LongStallRunsAtMostTheMaximumFrameTime) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<TickCounter>();
    // Uncapped, five seconds would be 250 ticks.
    engine.Frame(5.0);
    EXPECT_EQ(counter->ticks, 16);  // a third of a second at most
}

TEST(Loop, RunUntilHonoursItsLimit) {
    Engine engine;
    auto* counter = GameObject::Create("c")->AddComponent<TickCounter>();
    EXPECT_TRUE(engine.RunUntil([&] { return counter->ticks >= 10; }, 5.0));
    EXPECT_GE(counter->ticks, 10);
    double before = engine.time().unscaledTime;
    EXPECT_FALSE(engine.RunUntil([] { return false; }, 2.0));
    // The limit is checked in whole frames, so the run may miss it by up to one frame of 1/30 s.
    EXPECT_NEAR(engine.time().unscaledTime - before, 2.0, 1.0 / 30 + 1e-6);
}

TEST(Loop, QuitEndsTheRun) {
    Engine engine;
    struct Quitter : Component {
        void Update() override {
            // The frame that quits is still counted and no other begins, so frameCount stays at 3
            // out of the 100 asked for.
            if (Time::frameCount() == 3) Engine::Current()->Quit(0);
        }
    };
    GameObject::Create("q")->AddComponent<Quitter>();
    engine.RunFrames(100);
    EXPECT_EQ(engine.time().frameCount, 3);
}

// A system is told of each object of a destroyed tree as it is freed, and one that goes before the
// engine leaves its loop (the engine's own destruction frees objects too).
TEST(Loop, SystemsHearOfFreedObjectsAndLeaveTheLoopWhenTheyGo) {
    struct Freed : EngineSystem {
        std::vector<std::string> names;
        void ObjectFreed(const GameObject& o) override { names.push_back(o.name); }
    };
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    GameObject::Create("Child", parent);
    {
        Freed freed;
        engine.AddSystem(&freed);
        GameObject::Destroy(parent);
        EXPECT_TRUE(freed.names.empty()) << "marked now, freed at the end of the frame";
        engine.RunFrames(1);
        EXPECT_EQ(freed.names, (std::vector<std::string>{"Parent", "Child"}));
    }
    // Gives the engine's destructor an object to free after the system is gone; a system still
    // registered would be called through a dangling pointer.
    GameObject::Create("Left for the engine's end");
    engine.RunFrames(1);
}

}  // namespace
