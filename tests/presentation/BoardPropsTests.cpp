/*
 * Drives two animated props, a clickable console with lights and a computer indicator, by stepping
 * an engine and reading their public state. Each test makes its own Engine before creating the
 * prop, then advances it by frames or by seconds. The first test follows one light sequence at
 * fixed moments; the second gathers extremes over many frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "src/presentation/props/BoardProps.h"

using namespace kyx;

namespace {

TEST(BoardPropsTest, TheConsoleRunsItsLightSequenceOnceAtATimeOnTheDefaultSecond) {
    Engine engine;
    ConsoleController* console = ConsoleController::Create({0, 0, 0}, nullptr);
    console->light1->intensity = 0.8f;
    console->light2->intensity = 0.5f;
    // One frame has to pass before the click: in it the console takes the intensity set on its
    // light as the level to return to.
    engine.RunFrames(1);
    ASSERT_FLOAT_EQ(console->targetIntensity1, 0.8f);
    PointerEventData click;
    console->OnPointerClick(click);
    EXPECT_FALSE(console->interactive);
    struct Point {
        double at;
        float light1;  // < 0: rising, strictly between 0 and the target
        float sprite;
        bool interactive;
    };
    double now = 0;
    for (const Point& p :
         {Point{0.05, 0, 0, false}, Point{0.15, 0.8f, 1, false}, Point{0.3, 0, 0, false},
          Point{0.45, 0, 0, false}, Point{0.75, -1, -1, false}, Point{1.05, 0.8f, 1, true}}) {
        // The times count from the click, so each step runs just the difference: 0.05 s first,
        // then 0.10 s to reach 0.15.
        engine.RunFor(p.at - now);
        now = p.at;
        if (p.light1 < 0) {
            EXPECT_GT(console->light1->intensity, 0) << p.at;
            EXPECT_LT(console->light1->intensity, 0.8f) << p.at;
            EXPECT_GT(console->sprAnimations[0]->color.a, 0) << p.at;
            // A click in the sequence starts nothing.
            console->OnPointerClick(click);
            EXPECT_TRUE(console->goingUp);
        } else {
            EXPECT_FLOAT_EQ(console->light1->intensity, p.light1) << p.at;
            EXPECT_FLOAT_EQ(console->sprAnimations[0]->color.a, p.sprite) << p.at;
        }
        EXPECT_EQ(console->interactive, p.interactive) << p.at;
    }
    EXPECT_FLOAT_EQ(console->light2->intensity, 0.5f);
    EXPECT_FALSE(console->goingUp);
}

TEST(BoardPropsTest, TheComputerIndicatorsBarsStayLowAndItsDotsPulse) {
    Engine engine;
    ComputerController* indicator = ComputerController::Create({0, 0, 0}, nullptr);
    ASSERT_EQ(indicator->verticalBars.size(), 3u);
    float smallestDot = 1, tallestBar = 0;
    bool barsMoved = false;
    for (int frame = 0; frame < 240; ++frame) {
        engine.RunFrames(1);
        for (GameObject* dot : indicator->dots)
            smallestDot = std::min(smallestDot, dot->transform().localScale.x);
        for (GameObject* bar : indicator->verticalBars) {
            tallestBar = std::max(tallestBar, bar->transform().localScale.y);
            // The comparison with 0.1f is exact, so a bar counts as moved as soon as its height
            // differs from that value in one frame.
            barsMoved = barsMoved || bar->transform().localScale.y != 0.1f;
        }
    }
    EXPECT_LT(smallestDot, 0.1f);  // shrinks to nothing and back within the 4 s
    EXPECT_TRUE(barsMoved);
    EXPECT_LE(tallestBar, 0.2f + 0.05f);  // the back ease may overshoot a little
}

}  // namespace
