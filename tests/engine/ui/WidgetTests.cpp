/*
 * Operates toggles, sliders and dropdowns made by UIFactory with injected pointer events, and
 * checks their values, callbacks and child objects. Each widget gets a known place on the canvas,
 * and the clicks are computed from it through Screen, which flips y. A frame runs after creation,
 * before the first click or press, and another after each group of events before results are read.
 * The last test sends no input and checks how a scaled canvas maps to pixels.
 */
#include "UiFixture.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIFactory.h"

using namespace kyx;
using kyx::test::UiTest;

namespace {

class WidgetTest : public UiTest {};

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    GameObject* groupObject = GameObject::Create("Group", canvasObject);
    auto* group = groupObject->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // Toggles are 40 high and 50 apart, so they don't overlap; the first starts on.
        Toggle* t = UIFactory::CreateToggle(canvasObject, "T", "Option",
                                            {{0, 0}, {100, 100.f + 50 * i}, {200, 40}}, i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    int changes = 0;
    // Added after the toggles joined the group, so only changes made by the clicks count. The one
    // expected is the first toggle being switched off by the group.
    toggles[0]->onValueChanged.AddListener([&](bool) { ++changes; });
    engine.RunFrames(1);
    events.InjectClick(Screen(100, 150));  // the second
    engine.RunFrames(1);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(changes, 1);
    events.InjectClick(Screen(100, 150));  // clicking the one on keeps it on
    engine.RunFrames(1);
    EXPECT_TRUE(toggles[1]->isOn());
    // Lifts the rule tested just above: the same click now leaves the group with none on.
    group->allowSwitchOff = true;
    events.InjectClick(Screen(100, 150));
    engine.RunFrames(1);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, SliderFollowsThePointerAndRoundsWholeNumbers) {
    // With the pivot at the left edge the slider covers x 100..300, so positions along it map
    // directly to 0..10.
    Slider* slider =
        UIFactory::CreateSlider(canvasObject, "Volume", {{0, 0}, {100, 100}, {200, 20}, {0, 0.5f}}, 0, 10, 0);
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    engine.RunFrames(1);
    // 0.26 of the way is 2.6, which rounds to 3.
    events.InjectPointerDown(Screen(100 + 200 * 0.26f, 100));
    engine.RunFrames(1);
    EXPECT_EQ(slider->value(), 3);
    // 100 units past the right end; the pressed slider still follows the pointer and stops at its
    // maximum.
    events.InjectPointerMove(Screen(400, 100));  // past the end
    events.InjectPointerUp(Screen(400, 100));
    engine.RunFrames(1);
    EXPECT_EQ(slider->value(), 10);
    // The fill is sized through its anchor, so 1 means the full width.
    EXPECT_EQ(slider->fillRect->anchorMax.x, 1);
    EXPECT_EQ(values.back(), 10);
}

TEST_F(WidgetTest, DropdownOpensPicksAndClosesOnOutsidePress) {
    Dropdown* dd = UIFactory::CreateDropdown(canvasObject, "Language", {"English", "Español", "Русский"},
                                             {{0, 0}, {100, 400}, {200, 40}, {0, 0}});
    int picked = -1;
    dd->onValueChanged.AddListener([&](int v) { picked = v; });
    engine.RunFrames(1);
    EXPECT_EQ(dd->captionText->text, "English");
    events.InjectClick(Screen(150, 420));
    engine.RunFrames(1);
    // Asserted because the next click is aimed at the open list.
    ASSERT_TRUE(dd->IsExpanded());
    // Items hang below the dropdown, 40 each: the third is at 400 - 100.
    events.InjectClick(Screen(150, 400 - 100));
    engine.RunFrames(1);
    // Rows lie at 360..400, 320..360 and 280..320, so y = 300 is the middle of the third, index 2.
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(dd->captionText->text, "Русский");
    EXPECT_FALSE(dd->IsExpanded());
    events.InjectClick(Screen(150, 420));
    engine.RunFrames(1);
    events.InjectClick(Screen(900, 100));  // elsewhere: closes, no change
    engine.RunFrames(1);
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
}

TEST_F(WidgetTest, DestroyingAnOpenDropdownTakesItsListAlong) {
    Dropdown* dd = UIFactory::CreateDropdown(canvasObject, "Reason", {"a", "b"},
                                             {{0, 0}, {100, 400}, {200, 40}, {0, 0}});
    engine.RunFrames(1);
    dd->Show();
    // Shows that the list was there before the destruction; otherwise finding none later would
    // prove nothing.
    ASSERT_NE(canvasObject->FindChild("Dropdown List"), nullptr);
    GameObject::Destroy(&dd->gameObject());
    engine.RunFrames(1);
    // Searched from the canvas, not from the destroyed dropdown, so a list left behind would still
    // be found.
    EXPECT_EQ(canvasObject->FindChild("Dropdown List"), nullptr);
    EXPECT_EQ(canvasObject->FindChild("Blocker"), nullptr);
}

TEST_F(WidgetTest, LongDropdownListScrolls) {
    std::vector<std::string> sizes;
    for (int i = 0; i < 20; ++i) sizes.push_back(std::to_string(800 + 40 * i) + "x600 60Hz");
    Dropdown* dd =
        UIFactory::CreateDropdown(canvasObject, "Resolution", sizes, {{0, 0}, {100, 500}, {200, 40}, {0, 0}});
    dd->maxVisibleItems = 5;
    engine.RunFrames(1);
    events.InjectClick(Screen(150, 520));
    engine.RunFrames(1);
    ASSERT_TRUE(dd->IsExpanded());
    // Twenty options, but only five rows of 40 are shown; the rest are reached by scrolling.
    EXPECT_EQ(RectTransform::Of(dd->list())->size().y, 5 * 40);
    // The pointer is over the list, which covers y 300..500. Each wheel step moves it by one row.
    for (int i = 0; i < 3; ++i) events.InjectScroll(Screen(150, 400), {0, -1});  // three items down
    engine.RunFrames(1);
    events.InjectClick(Screen(150, 500 - 20));  // the first row shown
    engine.RunFrames(1);
    // Three rows scrolled off put index 3 in the top row, whose middle is at 480.
    EXPECT_EQ(dd->value(), 3);
}

TEST_F(WidgetTest, CanvasScalerMapsReferenceUnitsToPixels) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // 1280/1920 and 720/1080 are the same ratio, so it doesn't matter which side the scaler
    // matches. Scale and size are read with no frame run after the change.
    EXPECT_NEAR(canvas->scaleFactor(), 720.f / 1080.f, 1e-5);
    EXPECT_NEAR(canvas->canvasSize().x, 1920, 0.01);
    RectTransform* r = Box("Centre", {0, 0, 100, 100});
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    Rect s = canvas->ToScreen(r->CanvasRect());
    EXPECT_NEAR(s.x + s.width / 2, 640, 0.01);
    // 100 reference units come out as about 66.7 pixels.
    EXPECT_NEAR(s.width, 100 * 720.f / 1080.f, 0.01);
    // Scale applies around the pivot.
    r->transform().localScale = {1, 0, 1};
    EXPECT_NEAR(r->CanvasRect().height, 0, 1e-4);
    // Zero height collapses the box onto its pivot line, half of the 1080-unit canvas, not onto
    // its bottom edge at 490.
    EXPECT_NEAR(r->CanvasRect().y, 540, 1e-3);
}

}  // namespace
