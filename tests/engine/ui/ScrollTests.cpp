/*
 * Scrolls a fixed view by drag, wheel, code and scrollbar, and checks where the content comes to
 * rest. The content hangs from the view's top, so its anchoredPosition.y is the distance scrolled:
 * 0 at the top and 600 - 200 = 400 at the bottom. The normalized position runs the other way, 1 at
 * the top and 0 at the bottom. Drag leaves the pointer down, so each test can look at the held
 * state before it injects the release.
 */
#include "UiFixture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using namespace kyx;
using kyx::test::UiTest;

namespace {

// A 200x200 viewport at (100, 100) with 600 units of content anchored to its top.
class ScrollTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        view = Box("Scroll View", {100, 100, 200, 200});
        scroll = view->gameObject().AddComponent<ScrollRect>();
        GameObject* c = GameObject::Create("Content", &view->gameObject());
        content = RectTransform::Of(c);
        content->anchorMin = {0, 1};
        // The anchors stretch across the view's width and meet at its top edge, so sizeDelta means
        // no extra width and a height of 600.
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 600};
        content->anchoredPosition = {0, 0};
        scroll->content = content;
        scroll->horizontal = false;
        engine.RunFrames(1);
    }
    // Points are in canvas units with y upward. Each move gets its own frame, so the drag has a
    // speed: from 110 to 200 in three steps it moves 30 units a frame.
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        events.InjectPointerDown(Screen(from.x, from.y));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            events.InjectPointerMove(Screen(Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)));
            engine.RunFrames(1);
        }
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, ClampedStopsAtBothEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({200, 200}, {200, 100});  // pull the content down: past the top edge
    // The pointer is still down here: clamping holds during the drag, not only after release.
    EXPECT_EQ(content->anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    events.InjectPointerUp(Screen(200, 100));
    Drag({200, 120}, {200, 290});  // up by 170: the content follows the pointer
    EXPECT_NEAR(content->anchoredPosition.y, 170, 0.01);
    events.InjectPointerUp(Screen(200, 290));
    engine.RunFrames(1);
    // Ends the glide left over from the release, so the wheel alone moves the content below.
    scroll->StopMovement();
    for (int i = 0; i < 3; ++i) events.InjectScroll(Screen(200, 200), {0, -10});  // wheel down, far
    engine.RunFrames(1);
    EXPECT_NEAR(content->anchoredPosition.y, 400, 0.01);  // 600 - 200 is the limit
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST_F(ScrollTest, ElasticStretchesLessThanTheDragAndSpringsBack) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    Drag({200, 250}, {200, 150});  // 100 past the top
    EXPECT_LT(content->anchoredPosition.y, 0);
    // Between -100 and 0: the content gives way past its edge, but by less than the pointer moved.
    EXPECT_GT(content->anchoredPosition.y, -100);
    events.InjectPointerUp(Screen(200, 150));
    engine.RunFor(1.0);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5);
}

TEST_F(ScrollTest, InertiaGlidesAfterReleaseAndSlowsDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Drag({200, 110}, {200, 200}, 3);
    events.InjectPointerUp(Screen(200, 200));
    engine.RunFrames(1);
    float released = content->anchoredPosition.y;
    // Upward drags give positive speed. Without it the glide checks below would mean nothing, so
    // the test stops here.
    ASSERT_GT(scroll->velocity.y, 0);
    engine.RunFrames(3);
    float later = content->anchoredPosition.y;
    EXPECT_GT(later, released);
    engine.RunFor(5);
    // Compared exactly: the speed has to end at zero, not just become small.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_LE(content->anchoredPosition.y, 400);
}

TEST_F(ScrollTest, NormalizedPositionAndScrollbarFollowEachOther) {
    GameObject* barObject = GameObject::Create("Bar", &view->gameObject());
    RectTransform::Of(barObject);
    GameObject* handle = GameObject::Create("Handle", barObject);
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->handleRect = RectTransform::Of(handle);
    scroll->verticalScrollbar = bar;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    engine.RunFrames(1);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 400-unit range.
    EXPECT_NEAR(content->anchoredPosition.y, 200, 0.01);
    engine.RunFrames(1);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
    // The handle shows the visible part of the content, a third here. The bar picks up value and
    // size during the frame, whereas setting the bar below moves the content at once.
    EXPECT_NEAR(bar->size(), 200.f / 600.f, 1e-3);
    bar->SetValue(0);  // the bottom
    EXPECT_NEAR(content->anchoredPosition.y, 400, 0.01);
}

TEST_F(ScrollTest, ContentSmallerThanTheViewStaysPut) {
    // The content is shorter than the view, so 50 - 200 is negative; the scroll range must count
    // as empty instead of letting the wheel push the content.
    content->sizeDelta = {0, 50};
    scroll->movementType = ScrollRect::MovementType::Clamped;
    events.InjectScroll(Screen(200, 200), {0, -10});
    engine.RunFrames(2);
    EXPECT_EQ(content->anchoredPosition.y, 0);
}

}  // namespace
