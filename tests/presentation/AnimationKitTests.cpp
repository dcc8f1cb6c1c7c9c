/*
 * Runs the movers, scaler, fades, sprite animator and draw-order component on a real engine and
 * measures them in frames, ticks or seconds. Frame-driven parts are advanced with RunFrames and
 * RunFor, tick-driven ones with RunTicks, and the expected durations follow from the engine's two
 * rates. Movers and the scaler work alike: they hold a list of targets and the index of the
 * current one, and raise OnFinalPosition with that index on arrival. Most tests switch
 * autoGoToNextPoint off, so that a leg starts when the test asks for it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/presentation/kit/AlphaFades.h"
#include "src/presentation/kit/Animators.h"
#include "src/presentation/kit/ObjectMovement.h"

using namespace kyx;

namespace {

// Members are built in the order they are declared, so the engine must stay above the object that
// is created in it.
class AnimationKit : public ::testing::Test {
  protected:
    Engine engine;  // 30 frames per second, 50 ticks per second
    GameObject* object = GameObject::Create("Animated");

    // Adds a mover with one speed for all its targets and auto-advance off. A UI element needs its
    // RectTransform before the mover comes, and the settings are made before any frame runs.
    ObjectMovement* Mover(TransformType kind, PositionType where, std::vector<Vector3> targets, float speed) {
        if (kind == TransformType::uiElement) object->AddComponent<RectTransform>();
        auto* mover = object->AddComponent<ObjectMovement>();
        mover->transformType = kind;
        mover->positionType = where;
        mover->autoGoToNextPoint = false;
        for (Vector3 t : targets) mover->objectPositions.push_back({speed, t});
        return mover;
    }
    // Seconds until the mover reports arriving, run frame by frame (a limit of 5 s).
    double SecondsToArrive(ObjectMovement* mover) {
        // Gives -1 when nothing arrives within the limit, which a test can use to show that a
        // mover never gets there.
        double start = Time::time();
        bool arrived = false;
        int id = mover->OnFinalPosition.AddListener([&](int) { arrived = true; });
        engine.RunUntil([&] { return arrived; }, 5.0);
        // The listener refers to a local variable, so it must be gone before this function
        // returns. Later arrivals would write through a dead reference.
        mover->OnFinalPosition.RemoveListener(id);
        return arrived ? Time::time() - start : -1;
    }
};

TEST_F(AnimationKit, MoveToPointPicksTheTargetAndWrapsPastTheEnd) {
    ObjectMovement* mover =
        Mover(TransformType::sceneObject, PositionType::localPosition, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 5);
    // Point 7 tells the rule apart from a remainder: 7 modulo 3 would give 1, but a point past the
    // last target goes to 0. Starting a leg also clears finalPosition, even towards the current
    // target.
    for (auto [point, expected] : {std::pair{0, 0}, {3, 0}, {2, 2}, {1, 1}, {7, 0}}) {
        mover->MoveToPoint(point);
        EXPECT_EQ(mover->GetCurrentPosition(), expected) << "point " << point;
        EXPECT_FALSE(mover->finalPosition);
    }
}

TEST_F(AnimationKit, LegDurationsByKindAndAfterEnabling) {
    // A UI element travels 40 x speed units a second: 200 units at speed 5 take a second.
    ObjectMovement* ui =
        Mover(TransformType::uiElement, PositionType::localPosition, {{0, 0, 0}, {200, 0, 0}}, 5);
    engine.RunFrames(2);
    ui->MoveToPoint(1);
    // 200 / (40 x 5) = 1 s. The tolerance of 0.1 s is three frames, as arrival can be seen only on
    // a frame.
    EXPECT_NEAR(SecondsToArrive(ui), 1.0, 0.1);
    EXPECT_FLOAT_EQ(object->GetComponent<RectTransform>()->anchoredPosition.x, 200);

    // Enabled again away from its target, the same leg lasts 1 / speed seconds.
    object->GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    // finalPosition is cleared while the mover is off, so that enabling finds an unfinished leg to
    // take up. At speed 5 that leg lasts 1 / 5 = 0.2 s, not the second it took before.
    ui->SetEnabled(false);
    ui->finalPosition = false;
    ui->SetEnabled(true);
    EXPECT_NEAR(SecondsToArrive(ui), 0.2, 0.1);

    // A scene object's leg lasts 5 / speed seconds whatever its length.
    GameObject* far = GameObject::Create("Far");
    auto* scene = far->AddComponent<ObjectMovement>();
    scene->autoGoToNextPoint = false;
    // 500 units at speed 5 still take 5 / 5 = 1 s, so the object's pace depends on the distance.
    scene->objectPositions = {{5, {0, 0, 0}}, {5, {500, 0, 0}}};
    engine.RunFrames(2);
    scene->MoveToPoint(1);
    EXPECT_NEAR(SecondsToArrive(scene), 1.0, 0.1);
}

TEST_F(AnimationKit, DepthOnlyTargetsArriveOnlyInWorldMode) {
    ObjectMovement* local = Mover(TransformType::sceneObject, PositionType::localPosition, {{0, 0, 3}}, 5);
    // The object already stands at x and y 0, so depth is all that is left to travel. The helper
    // waits out its limit and returns -1.
    EXPECT_LT(SecondsToArrive(local), 0);  // z never travels
    GameObject* other = GameObject::Create("World");
    auto* world = other->AddComponent<ObjectMovement>();
    world->positionType = PositionType::globalPosition;
    world->autoGoToNextPoint = false;
    world->objectPositions = {{5, {0, 0, 3}}};
    engine.RunFrames(1);
    world->MoveToPoint(0);
    EXPECT_NEAR(SecondsToArrive(world), 1.0, 0.1);
}

TEST_F(AnimationKit, AWarpJumpsAndArrivesOnTheNextFrame) {
    ObjectMovement* mover =
        Mover(TransformType::sceneObject, PositionType::localPosition, {{0, 0, 0}, {9, 9, 0}}, 0.1f);
    // At speed 0.1 a normal leg would last 5 / 0.1 = 50 s, so being there after a frame can only
    // be the warp.
    mover->objectPositions[1].warpToThisPosition = true;
    engine.RunFrames(2);
    mover->MoveToPoint(1);
    int arrivals = 0;
    // Added after the leg has started, so that an arrival at the first target during the two
    // frames above is not counted.
    mover->OnFinalPosition.AddListener([&](int) { ++arrivals; });
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 9);
    EXPECT_EQ(arrivals, 0);
    engine.RunFrames(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(AnimationKit, AListenerStartingALegSkipsTheDelayAndAutoAdvanceWaitsOutTheDelay) {
    ObjectMovement* mover =
        Mover(TransformType::sceneObject, PositionType::localPosition, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 50);
    // Far longer than the test runs: if the listener's leg had to sit out this delay, target 2
    // would not be reached. At speed 50 a leg takes 5 / 50 = 0.1 s, so half a second holds both.
    mover->objectPositions[0].delay = 100;
    std::vector<int> reached;
    mover->OnFinalPosition.AddListener([&](int index) {
        reached.push_back(index);
        // Limited to index 0, because a new leg to 2 on each arrival at 2 would never end.
        if (index == 0) mover->MoveToPoint(2);
    });
    engine.RunFor(0.5);
    ASSERT_GE(reached.size(), 2u);
    EXPECT_EQ(reached[0], 0);
    EXPECT_EQ(reached[1], 2);

    // Arrived with auto-advance on: re-enabling keeps it arrived until its delay is over.
    mover->autoGoToNextPoint = true;
    // After 0.5 s the delay of 1 s is still running and nothing may arrive. By 1.5 s it is over
    // and the leg of 0.1 s to the next target is done.
    mover->objectPositions[2].delay = 1;
    reached.clear();
    mover->SetEnabled(false);
    mover->SetEnabled(true);
    EXPECT_TRUE(mover->finalPosition);
    engine.RunFor(0.5);
    EXPECT_TRUE(reached.empty());
    engine.RunFor(1.0);
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached[0], 0);  // wrapped from the last target
}

TEST_F(AnimationKit, AScalerStartsAgainAtItsFirstTargetWhenEnabled) {
    auto* scaler = object->AddComponent<ObjectScaling>();
    scaler->autoGoToNextPoint = false;
    scaler->objectScales = {{5, {2, 2, 2}}, {5, {0.5f, 0.5f, 0.5f}}};
    std::vector<int> reached;
    scaler->OnFinalPosition.AddListener([&](int index) { reached.push_back(index); });
    // Long enough for one leg. With auto-advance off, the event comes once and the scaler rests
    // there.
    engine.RunFor(1.2);
    EXPECT_EQ(reached, std::vector<int>{0});
    EXPECT_FLOAT_EQ(object->transform().localScale.y, 2);
    scaler->MoveToNextPoint();
    engine.RunFor(1.2);
    EXPECT_FLOAT_EQ(object->transform().localScale.z, 0.5f);
    // Unlike the mover, which keeps its target when enabled again, the scaler goes back to index
    // 0, although it had last reached 1.
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
    EXPECT_EQ(scaler->actualPosition, 0);
    engine.RunFor(1.2);
    EXPECT_FLOAT_EQ(object->transform().localScale.x, 2);
}

TEST_F(AnimationKit, AnEasedFadeRestartsFromItsEndWhenTurnedAroundAndPulsesWithLoop) {
    auto* image = object->AddComponent<Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0};
    auto* fade = object->AddComponent<AlphaFade>();
    fade->finalAlpha = 1;
    fade->speed = 1;  // a second each way
    fade->activeRaycast = true;
    engine.RunFrames(1);
    fade->TurnOnAlpha();
    // Half of the one-second fade. The bounds are wide because the curve is eased and advances by
    // whole frames.
    engine.RunFor(0.5);
    EXPECT_GT(image->color.a, 0.3f);
    EXPECT_LT(image->color.a, 0.7f);
    EXPECT_TRUE(image->raycastTarget);
    fade->TurnOffAlpha();
    engine.RunFrames(1);
    EXPECT_GT(image->color.a, 0.95f);  // jumped to the top, easing down
    EXPECT_FALSE(image->raycastTarget);
    // The remaining fade takes about a second from the top, and the extra tenth covers the frame
    // steps.
    engine.RunFor(1.1);
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);  // only the alpha changes

    GameObject* pulsing = GameObject::Create("Pulse");
    auto* group = pulsing->AddComponent<CanvasGroup>();
    group->alpha = 0;
    auto* pulse = pulsing->AddComponent<AlphaFadeCanvasGroup>();
    pulse->speed = 2;
    pulse->loop = pulse->startInitialized = true;
    float highest = 0, lowestAfterPeak = 1;
    for (int i = 0; i < 45; ++i) {
        engine.RunFrames(1);
        highest = std::max(highest, group->alpha);
        // The low is tracked only once the peak has been exactly 1. The group starts at 0, and
        // counting that would pass the test without any way back down. The 45 frames give it 1.5
        // s.
        if (highest == 1) lowestAfterPeak = std::min(lowestAfterPeak, group->alpha);
    }
    EXPECT_FLOAT_EQ(highest, 1);
    EXPECT_FLOAT_EQ(lowestAfterPeak, 0);
}

TEST_F(AnimationKit, ATickFadeWaitsThenStepsAndSwitchesItsObjectOffAtZero) {
    object->AddComponent<CanvasGroup>()->alpha = 0;
    GameObject* child = GameObject::Create("Label", object);
    auto* outline = child->AddComponent<Outline>();
    auto* fade = object->AddComponent<CanvasGroupFade>();
    fade->startTransparent = true;
    engine.RunTicks(30);
    EXPECT_TRUE(object->activeSelf());  // created transparent: stays on at 0
    fade->TurnOn();
    // Turning on waits first: 20 ticks, or 0.4 s, pass with the alpha still at 0. The rise then
    // takes 15 ticks, not yet full after 14, so a step lies between 1/15 and 1/14.
    engine.RunTicks(20);
    EXPECT_FLOAT_EQ(fade->actualAlpha, 0);
    engine.RunTicks(14);
    EXPECT_LT(fade->actualAlpha, 1);
    engine.RunTicks(1);
    EXPECT_FLOAT_EQ(fade->actualAlpha, 1);
    EXPECT_TRUE(outline->enabled());
    fade->TurnOff();
    // The child's outline goes at once and not at the end of the fade, whereas it is on again by
    // the time the alpha is full.
    EXPECT_FALSE(outline->enabled());
    // The way down has no delay: the same 15 ticks bring the alpha to 0, and reaching it switches
    // the object off.
    engine.RunTicks(15);
    EXPECT_FALSE(object->activeSelf());

    // Turned on and off again within the delay: the alpha never rises, the object stays on.
    object->SetActive(true);
    fade->TurnOn();
    engine.RunTicks(10);
    fade->TurnOff();
    engine.RunTicks(30);
    EXPECT_FLOAT_EQ(object->GetComponent<CanvasGroup>()->alpha, 0);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(AnimationKit, AFrameAnimatorHoldsEachFrameSixTicksAtSpeedTenAndRepeatsItsEndEvent) {
    auto* renderer = object->AddComponent<SpriteRenderer>();
    auto* animator = object->AddComponent<GenericAnimator>();
    GenericAnimation once;
    once.name = "burst";
    once.speed = 10;
    once.loop = false;
    // The sprites are empty but separate objects, and the test compares pointers, which is enough
    // to tell the frames apart.
    for (int i = 0; i < 4; ++i) once.spritesAnim.push_back(std::make_shared<Sprite>());
    std::vector<int64_t> endTicks;
    once.endAnimationEvent = [&] { endTicks.push_back(Time::fixedTickCount()); };
    // The list holds a copy of the animation, so changes to the local one after this line would
    // have no effect. The sprites are shared between both copies.
    animator->animationsList = {once};
    animator->ChangeAnimation("burst");
    engine.RunTicks(1);
    const int64_t first = Time::fixedTickCount();
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {
        engine.RunTicks(1);
        // A frame is noted only when it differs from the last one noted, so holding adds nothing.
        // A restart after frame 3 would show up as a second 0.
        for (int f = 0; f < 4; ++f)
            if (renderer->sprite == animator->animationsList[0].spritesAnim[static_cast<size_t>(f)] &&
                (shown.empty() || shown.back() != f))
                shown.push_back(f);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_GE(endTicks.size(), 2u);
    // The baseline was taken one tick into the animation, hence the minus one: three frames of six
    // ticks put the end on tick 18. The animation then stays on its last frame and raises the
    // event again every six ticks.
    EXPECT_EQ(endTicks[0] - first, 18 - 1);  // frames 0, 1 and 2 held six ticks each
    EXPECT_EQ(endTicks[1] - endTicks[0], 6);

    animator->ChangeAnimation("missing");  // no such state: the last one keeps playing
    engine.RunTicks(2);
    EXPECT_EQ(animator->stateIndex, 0);
}

TEST_F(AnimationKit, DrawOrderFollowsDepthOfTheObjectUnderItsAccountableParent) {
    GameObject* parent = GameObject::Create("Stack");
    parent->transform().localPosition = {0, 0, -2};
    object->SetParent(parent);
    // Set after SetParent, so that 0.5 is a depth relative to the parent. In the scene the object
    // then lies at -2 + 0.5 = -1.5, and the two depths stay distinct.
    object->transform().localPosition = {0, 0, 0.5f};
    auto* renderer = object->AddComponent<SpriteRenderer>();
    auto* order = object->AddComponent<ChangeOrderInLayer>();
    // Named before the first frame runs, as the order is read right after it.
    order->accountableTransform = parent;
    engine.RunFrames(1);
    EXPECT_EQ(renderer->sortingOrder, -50 + 100);
}

}  // namespace
