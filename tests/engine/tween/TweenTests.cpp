/*
 * Checks the easing curves as plain functions, then tweens running on a live engine. The curve
 * tests call Easing::Evaluate directly and compare it with tabled values. The tween tests start a
 * tween on a GameObject, advance time with RunFrames and read the result back from the transform
 * or the CanvasGroup. Frame counts stand for time: at 30 frames per second a one-second tween
 * takes 30 frames. Kill with complete set is the exception, as its effect is checked without
 * running another frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace kyx;

namespace {

// Expected curve values at t = 0.25, 0.5 and 0.75. They may lie outside 0..1, as the Back and
// Elastic rows do.
struct CurveCase {
    Ease ease;
    float quarter, half, threeQuarters;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// CurveCase. Failures then show the enum's number instead of raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << "ease" << static_cast<int>(c.ease);
}

class EasingCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EasingCurves, ValuesAtGivenTimes) {
    const CurveCase& c = GetParam();
    // The ends are held to float precision, so a tween lands on its target; the points between
    // allow 1e-3 because the table is rounded.
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.quarter, 1e-3);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-3);
    EXPECT_NEAR(Easing::Evaluate(c.ease, 0.75f), c.threeQuarters, 1e-3);
}

// In and Out rows mirror each other: In(t) = 1 - Out(1 - t). OutBounce gives 0.97266 at 0.75, so
// InBounce gives 0.02734 at 0.25. A changed Out row needs its In row changed too.
INSTANTIATE_TEST_SUITE_P(Standard, EasingCurves,
                         ::testing::Values(CurveCase{Ease::Linear, 0.25f, 0.5f, 0.75f},
                                           CurveCase{Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
                                           CurveCase{Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
                                           CurveCase{Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
                                           CurveCase{Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
                                           CurveCase{Ease::OutSine, 0.38268f, 0.70711f, 0.92388f},
                                           CurveCase{Ease::InOutSine, 0.14645f, 0.5f, 0.85355f},
                                           CurveCase{Ease::OutBounce, 0.47266f, 0.76563f, 0.97266f},
                                           CurveCase{Ease::InBounce, 0.02734f, 0.23438f, 0.52734f},
                                           CurveCase{Ease::InOutBounce, 0.11719f, 0.5f, 0.88281f},
                                           CurveCase{Ease::InBack, -0.06415f, -0.08770f, 0.18259f},
                                           CurveCase{Ease::OutBack, 0.81741f, 1.08770f, 1.06415f},
                                           CurveCase{Ease::OutElastic, 0.91161f, 1.01563f, 1.00552f},
                                           CurveCase{Ease::InElastic, -0.00552f, -0.01563f, 0.08839f},
                                           CurveCase{Ease::InOutElastic, 0.01197f, 0.5f, 0.98803f},
                                           CurveCase{Ease::OutExpo, 0.82322f, 0.96875f, 0.99448f},
                                           CurveCase{Ease::OutCirc, 0.66144f, 0.86603f, 0.96825f}));

TEST(EasingCurves, SpringOvershootsAndSettles) {
    float peak = 0;
    // Samples 101 points, both ends included, since the test fixes only that the curve passes 1
    // somewhere, not where.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::Spring, i / 100.f));
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Spring, 1), 1);
}

class TweenTest : public ::testing::Test {
  protected:
    Engine engine;  // 30 frames per second
    // Declared after engine because members are initialised in that order, so the engine exists
    // before the object is created.
    GameObject* target = GameObject::Create("Target");
};

TEST_F(TweenTest, MovesAlongTheCurveOnFrameTimeAndCompletesOnce) {
    int done = 0;
    Tweens::Move(target, {10, 0, 0}, 1.0f).SetEase(Ease::InOutQuad).OnComplete([&] { ++done; });
    engine.RunFrames(15);  // half a second
    EXPECT_NEAR(target->transform().localPosition.x, 5.0f, 1e-3);
    engine.RunFrames(5);
    // At 20 of 30 frames InOutQuad gives 1 - 2 * (1/3)^2 = 0.778, so x is about 7.78; a linear
    // tween would be at 6.67.
    EXPECT_NEAR(target->transform().localPosition.x, 10 * Easing::Evaluate(Ease::InOutQuad, 20 / 30.f), 1e-3);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(target->transform().localPosition.x, 10);
    EXPECT_EQ(done, 1);
    // Ten frames past the end show that completion is not reported again and that the runner no
    // longer counts the tween as active.
    engine.RunFrames(10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(target->GetComponent<TweenRunner>()->activeCount(), 0u);
}

TEST_F(TweenTest, ScaledTimeStopsWithTimeScaleUnscaledDoesNot) {
    Tweens::ScaleY(target, 0, 1.0f);
    Tween fade = Tweens::Rotate(target, {0, 0, 90}, 1.0f).SetUnscaledTime();
    Time::SetTimeScale(0);
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(target->transform().localScale.y, 1);
    EXPECT_NEAR(target->transform().localEulerAngles.z, 45, 1e-3);
    // The scale is set through a static call, not on this fixture's engine, so it is put back for
    // the tests that follow. The checks above are EXPECTs, so this line is reached even when they
    // fail.
    Time::SetTimeScale(1);
    (void)fade;
}

TEST_F(TweenTest, DelayThenStartsFromWhereTheValueIsThen) {
    target->transform().localPosition = {0, 0, 0};
    Tweens::Move(target, {4, 0, 0}, 1.0f).SetDelay(0.5f);
    engine.RunFrames(6);
    EXPECT_FLOAT_EQ(target->transform().localPosition.x, 0);
    target->transform().localPosition.x = 2;  // moved by something else during the delay
    // Nine frames finish the 15-frame delay and 15 more are half the tween. From 2 to 4 that is 3;
    // a start value taken at creation would give about 2. The tolerance covers a frame's
    // difference in when the delay ends.
    engine.RunFrames(9 + 15);
    EXPECT_NEAR(target->transform().localPosition.x, 3, 0.15);
}

TEST_F(TweenTest, KilledWithItsTargetAndByHand) {
    bool called = false;
    Tweens::Move(target, {1, 1, 1}, 1.0f).OnComplete([&] { called = true; });
    engine.RunFrames(3);
    GameObject::Destroy(target);
    // Runs well past the tween's 30 frames, so a tween that outlived its target would have
    // completed by now.
    engine.RunFrames(40);
    EXPECT_FALSE(called);

    GameObject* other = GameObject::Create("Other");
    Tween t = Tweens::Scale(other, {2, 2, 2}, 1.0f).OnComplete([&] { called = true; });
    engine.RunFrames(3);
    // Only 0.1 s has run, so the full scale and the callback can come only from completing here.
    // The flag is still false from the first half.
    t.Kill(/*complete=*/true);
    EXPECT_TRUE(called);
    EXPECT_EQ(other->transform().localScale, (Vector3{2, 2, 2}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, FadesACanvasGroupAndChainsFromCallbacks) {
    target->AddComponent<RectTransform>();
    auto* group = target->AddComponent<CanvasGroup>();
    group->alpha = 0;
    bool back = false;
    Tweens::Fade(group, 1, 0.5f).OnComplete([&] {
        // Started while the first fade is completing, so the tween list has to accept additions
        // from inside a callback.
        Tweens::Fade(group, 0.25f, 0.5f).OnComplete([&] { back = true; });
    });
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // The second fade takes 15 frames; the 16th leaves room for when a tween started in a callback
    // gets its first step.
    engine.RunFrames(16);
    EXPECT_TRUE(back);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

}  // namespace
