// The shared widgets, driven by pointer events injected through the event system.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/menus/Widgets.h"

namespace kyx::test {
namespace {

// Puts each shared widget on a 1280 by 720 canvas, injects pointer events, runs engine frames so
// that they are delivered, and then reads the widget's state or the events it raised. The platform
// name is a static that decides whether drags turn pages or move lists, so tests set it and the
// fixture puts the old value back. The Carousel fixture builds on this with three pages, two
// buttons and a drag helper that starts at the centre of the canvas, where the view lies.
class Widgets : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        savedPlatform = PlayerData::platformName;
    }
    void TearDown() override {
        PlayerData::platformName = savedPlatform;
        MenuTest::TearDown();
    }
    // Anchored at the canvas centre, so with no offset a box lies under the point (640, 360). The
    // image gives the pointer something to hit.
    GameObject* Box(const char* name, Vector2 size = {300, 200}, Vector2 at = {}) {
        return &UIFactory::CreateImage(canvas, name, {0.3f, 0.3f, 0.3f, 1}, {{0.5f, 0.5f}, at, size})
                    ->gameObject();
    }
    GameObject* canvas = nullptr;
    std::string savedPlatform;
};

class Carousel : public Widgets {
  protected:
    void Build(const std::string& platform) {
        // Set before the carousel exists, so that it never runs a frame on another platform's
        // rules.
        PlayerData::platformName = platform;
        GameObject* view = Box("View", {300, 200});
        carousel = view->AddComponent<CarouselView>();
        carousel->view_window = RectTransform::Of(view);
        for (const char* name : {"P0", "P1", "P2"})
            carousel->images.push_back(RectTransform::Of(Box(name, {300, 200})));
        carousel->prevBtn = UIFactory::CreateButton(canvas, "Prev", "<", {{0, 0.5f}, {40, 0}, {60, 60}});
        carousel->nextBtn = UIFactory::CreateButton(canvas, "Next", ">", {{1, 0.5f}, {-40, 0}, {60, 60}});
        carousel->OnEnable();  // the buttons were set after it was enabled
        engine.RunFrames(2);
    }
    // The press and the move get a frame each, so that the carousel sees a drag and not one jump.
    // With release false the pointer stays down and the caller must let it go; otherwise half a
    // second is run for the glide to end.
    void Drag(float dx, bool release = true) {
        events.InjectPointerMove({640, 360});
        events.InjectPointerDown({640, 360});
        engine.RunFrames(1);
        events.InjectPointerMove({640 + dx, 360});
        engine.RunFrames(1);
        if (!release) return;
        events.InjectPointerUp({640 + dx, 360});
        engine.RunFor(0.5);
    }
    CarouselView* carousel = nullptr;
};

TEST_F(Carousel, ASwipePastItsThresholdTurnsThePageWhileTheFingerIsDown) {
    Build("android");
    EXPECT_FALSE(carousel->prevBtn->gameObject().activeSelf()) << "no previous page at page 0";
    Drag(-30);
    EXPECT_EQ(carousel->current_index, 0) << "30 units is not past the threshold";
    // One unit more than the drag before, which puts the threshold at just over 30. The page is
    // read with the pointer still down, so the release cannot be what turned it.
    Drag(-31, false);
    EXPECT_EQ(carousel->current_index, 1) << "turned during the drag";
    // Lets go where the drag ended, 640 - 31 = 609. Without this the next drag would start with
    // the button already down.
    events.InjectPointerUp({609, 360});
    engine.RunFor(0.5);
    Drag(-40);
    EXPECT_EQ(carousel->current_index, 2);
    EXPECT_FALSE(carousel->nextBtn->gameObject().activeSelf()) << "no next page at the last";
    Drag(-40);
    EXPECT_EQ(carousel->current_index, 2) << "a further swipe glides back to the last page";
    // Pages lie 330 units apart, the 300 of the view and a gap of 30, so page 2 puts the first
    // image at -2 x 330 = -660.
    EXPECT_NEAR(carousel->images[0]->anchoredPosition.x, -660, 0.5f);
    Click(&carousel->prevBtn->gameObject());
    EXPECT_EQ(carousel->current_index, 1);
}

TEST_F(Carousel, GoingToAPageJumpsOrGlidesAndAComputerIgnoresDrags) {
    Build("linux");
    // Read without a frame in between: the jump is done within the call, whereas the smooth form
    // below needs engine time.
    carousel->GoToIndex(2);
    EXPECT_FLOAT_EQ(carousel->images[0]->anchoredPosition.x, -660);
    carousel->GoToIndexSmooth(0);
    engine.RunFor(0.34);
    EXPECT_NEAR(carousel->images[0]->anchoredPosition.x, 0, 1) << "there within a third of a second";
    // Far beyond the swipe threshold, so the platform alone can be what keeps the page.
    Drag(-100);
    EXPECT_EQ(carousel->current_index, 0);
}

// Records what a click handler raises.
struct Raised {
    std::vector<std::string> events;
    // The listeners hold this object's address, so it must stay in place for as long as the
    // handler may raise anything.
    void Watch(UIClickHandler* h) {
        h->mouseBtnPressed.AddListener([this] { events.push_back("pressed"); });
        h->mouseBtnReleased.AddListener([this] { events.push_back("released"); });
        h->leftClick.AddListener([this] { events.push_back("left"); });
        h->rightClick.AddListener([this] { events.push_back("right"); });
        h->mouseBtnHold.AddListener([this] { events.push_back("hold"); });
    }
};

TEST_F(Widgets, AClickHandlerTellsAQuickClickFromAHold) {
    GameObject* box = Box("Handler");
    auto* handler = box->AddComponent<UIClickHandler>();
    Raised raised;
    raised.Watch(handler);
    const Vector2 at = ScreenCenter(box);
    events.InjectPointerMove(at);
    events.InjectPointerDown(at, PointerButton::Right);
    // Short of the hold time, so the release counts as a click. The list also fixes the order: the
    // release is reported before the click, and a right click raises no left one.
    engine.RunFor(0.2);
    events.InjectPointerUp(at, PointerButton::Right);
    engine.RunFrames(1);
    EXPECT_EQ(raised.events, (std::vector<std::string>{"pressed", "released", "right"}));

    // The pointer still lies over the box, so the second press needs no move. After 0.6 s the hold
    // is raised once, while the button is down, and it takes the place of the click.
    raised.events.clear();
    events.InjectPointerDown(at);
    engine.RunFor(0.6);
    events.InjectPointerUp(at);
    engine.RunFrames(1);
    EXPECT_EQ(raised.events, (std::vector<std::string>{"pressed", "hold", "released"})) << "held: no click";
}

TEST_F(Widgets, AnInactivePanelStillTogglesButRaisesNothing) {
    GameObject* box = Box("Panel");
    auto* panel = box->AddComponent<SelectablePanel>();
    int clicks = 0, enters = 0;
    panel->OnMouseClickEvent.AddListener([&](SelectablePanel*) { ++clicks; });
    panel->OnMouseEnterEvent.AddListener([&](SelectablePanel*) { ++enters; });
    Click(box);
    EXPECT_TRUE(panel->Selected());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 1);
    // The colour is set in the frame and not in the click, so one has to pass first.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(panel->backImg->color.a, 0.8f) << "selected colour";
    panel->interactable = false;
    // Moves off the panel first, so that the next click enters it anew. If the pointer had stayed,
    // the enter count would hold at 1 whatever interactable said.
    events.InjectPointerMove({5, 5});
    engine.RunFrames(1);
    Click(box);
    EXPECT_FALSE(panel->Selected()) << "toggled again";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 1);
    EXPECT_FALSE(panel->Hovered());
}

TEST_F(Widgets, ARoundedButtonGreysWhileDisabledAndRestores) {
    Button* button = UIFactory::CreateButton(canvas, "Rounded", "Go", {{0.5f, 0.5f}, {}, {200, 60}});
    // Added before the RoundedButton, so that it is already there when that component looks at its
    // object.
    auto* outline = button->gameObject().AddComponent<Outline>();
    outline->effectColor = {1, 0.8f, 0, 1};
    auto* rounded = button->gameObject().AddComponent<RoundedButton>();
    // Read at once, with no frame run: the button finds its own text as it is added.
    Text* title = rounded->title;
    ASSERT_NE(title, nullptr);
    // A copy by value, since the greying below overwrites the text's colour and the restored one
    // is compared with this.
    const Color text = title->color;
    rounded->isEnabled = false;
    engine.RunFrames(1);
    EXPECT_FALSE(button->interactable);
    EXPECT_FLOAT_EQ(outline->effectColor.r, 0.5f);
    EXPECT_FLOAT_EQ(title->color.g, 0.5f);
    rounded->isEnabled = true;
    engine.RunFrames(1);
    EXPECT_TRUE(button->interactable);
    EXPECT_FLOAT_EQ(outline->effectColor.g, 0.8f);
    EXPECT_FLOAT_EQ(title->color.g, text.g);
    // Hovered, it fills with the highlight in a seventh of a second.
    events.InjectPointerMove(ScreenCenter(&button->gameObject()));
    // Longer than the seventh of a second (about 0.143 s) that the fill takes, so the value must
    // have stopped at 1.
    engine.RunFor(0.2);
    EXPECT_FLOAT_EQ(rounded->_color, 1);
}

TEST_F(Widgets, AVerticalListOnAComputerScrollsByTheWheelOnly) {
    PlayerData::platformName = "linux";
    for (bool horizontal : {false, true}) {
        GameObject* view = Box("List", {300, 300});
        // The content is three times as long as its view along the list's own axis, which leaves
        // 600 units to scroll. A drag that is not ignored therefore has room to move it.
        GameObject* content = Box("Content", horizontal ? Vector2{900, 300} : Vector2{300, 900});
        content->SetParent(view);
        auto* list = view->AddComponent<MultiplatformScrollRect>();
        list->content = RectTransform::Of(content);
        list->horizontal = horizontal;
        list->vertical = !horizontal;
        engine.RunFrames(1);
        EXPECT_FLOAT_EQ(list->scrollSensitivity, horizontal ? -50 : 50);
        EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
        const Vector2 before = list->content->anchoredPosition;
        const Vector2 at = ScreenCenter(view);
        events.InjectPointerMove(at);
        events.InjectPointerDown(at);
        for (int i = 1; i <= 5; ++i) {
            // The bool multiplies as 0 or 1, so the pointer moves along the list's axis alone:
            // five steps of 20, 100 in all.
            events.InjectPointerMove({at.x - 20 * i * horizontal, at.y - 20 * i * !horizontal});
            engine.RunFrames(1);
        }
        events.InjectPointerUp({at.x - 100 * horizontal, at.y - 100 * !horizontal});
        engine.RunFrames(1);
        const bool moved =
            list->content->anchoredPosition.x != before.x || list->content->anchoredPosition.y != before.y;
        EXPECT_EQ(moved, horizontal) << "a computer drags only a horizontal list";
        // Removed with a frame run, so that the first list does not lie under the pointer while
        // the second is dragged.
        GameObject::Destroy(view);
        engine.RunFrames(1);
    }
}

TEST_F(Widgets, TheTextAndOptionLocalisersReplaceWhatTheyAreGiven) {
    Text* text = UIFactory::CreateText(canvas, "Label", "Win * games, *!", 20, {});
    auto* replace = text->gameObject().AddComponent<DynamicTextReplace>();
    // Both strings are set before the first frame, when the replacement is made. Every match is
    // replaced, not just the first.
    replace->stringToChange = "*";
    replace->stringToChangeTo = "3";
    engine.RunFrames(1);
    EXPECT_EQ(text->text, "Win 3 games, 3!");
    Dropdown* dropdown = UIFactory::CreateDropdown(canvas, "Choice", {"a", "b", "c"}, {});
    auto* options = dropdown->gameObject().AddComponent<DynamicDropDownReplace>();
    // Keys match options by position, so two keys leave the third of the three options alone.
    options->optionsKeys = {"loc_but_ok", "loc_but_back"};
    engine.RunFrames(1);
    EXPECT_EQ(dropdown->options[0].text, Localized("loc_but_ok"));
    EXPECT_EQ(dropdown->options[1].text, Localized("loc_but_back"));
    EXPECT_EQ(dropdown->options[2].text, "c") << "surplus options stay";
}

}  // namespace
}  // namespace kyx::test
