/*
 * Sends injected mouse and touch events through the event system and checks which object receives
 * which callbacks, and in what order. Injected events wait until RunFrames, so several can be
 * queued and handled in one frame. A Recorder on the world card, and on some UI boxes and sprites,
 * logs its callbacks as words, and the tests compare whole logs. The card is centred on the
 * screen, so pixel (640, 360) hits it unless something above takes the pointer.
 */
#include "UiFixture.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"

using namespace kyx;
using kyx::test::UiTest;

namespace {

// Records the pointer events an object receives.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    // Callback names in order of arrival; a test with several phases clears it or expects the
    // earlier entries too.
    std::vector<std::string> log;
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    // Folds a run of drag calls into one entry, so expected logs don't depend on how many moves or
    // frames a drag took.
    void OnDrag(PointerEventData&) override {
        if (log.empty() || log.back() != "drag") log.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class EventRouting : public UiTest {
  protected:
    // The base SetUp comes first, as it adds the systems and the canvas. Half the view height is
    // 3.6 units, so 7.2 units fill 720 pixels, and the 2x2 card covers 200 pixels each way around
    // (640, 360).
    void SetUp() override {
        UiTest::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->AddComponent<Camera>()->orthographicSize = 3.6f;  // 100 pixels per unit
        card = GameObject::Create("Card");
        card->AddComponent<BoxCollider2D>()->size = {2, 2};  // screen 540..740 x 260..460
        world = card->AddComponent<Recorder>();
    }
    GameObject* card = nullptr;
    Recorder* world = nullptr;
};

TEST_F(EventRouting, WorldObjectGetsTheFullClickSequence) {
    events.InjectPointerMove({640, 360});
    events.InjectClick({640, 360});
    // Outside the card's 540..740 span, so the move yields the exit. The click before it came at
    // an unchanged position and added no second enter.
    events.InjectPointerMove({100, 100});
    engine.RunFrames(1);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// What moves from under a resting mouse leaves its hover, and what moves under it enters, as a
// move of the mouse would.
TEST_F(EventRouting, TheRestingMouseFollowsWhatMovesUnderIt) {
    events.InjectPointerMove({640, 360});
    engine.RunFrames(1);
    // Five units are 500 pixels, which puts the card at 1040..1240, clear of the pointer. No
    // pointer event is injected from here on, so the exit and the later enter come from the card's
    // movement alone.
    card->transform().SetPosition({5, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "exit"}));
    card->transform().SetPosition({0, 0, 0});
    engine.RunFrames(2);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "exit", "enter"}));
}

TEST_F(EventRouting, UiAboveBlocksTheWorldUnlessItsGroupLetsThrough) {
    // Box takes y upward while pointer positions go downward; 320..400 is symmetric about 360, so
    // the panel covers the same rows either way.
    RectTransform* panel = Box("Panel", {600, 320, 80, 80});  // over the card's middle
    auto* ui = panel->gameObject().AddComponent<Recorder>();
    events.InjectClick({640, 360});
    engine.RunFrames(1);
    // No move was injected first: the click alone brings the enter before the press.
    EXPECT_EQ(ui->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_TRUE(world->log.empty());
    EXPECT_TRUE(events.IsPointerOverUI({640, 360}));

    // With raycasts let through, the next event both ends the panel's hover and gives the card its
    // first enter.
    panel->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    events.InjectClick({641, 360});
    engine.RunFrames(1);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
    EXPECT_EQ(ui->log.back(), "exit");
}

TEST_F(EventRouting, DragStartsOnlyPastTheThresholdAndThenNoClick) {
    events.InjectPointerDown({640, 360});
    // Two pixels short of the threshold, so the small slip between press and release still counts
    // as a click.
    events.InjectPointerMove({640 + events.pixelDragThreshold - 2, 360});
    events.InjectPointerUp({640 + events.pixelDragThreshold - 2, 360});
    engine.RunFrames(1);
    EXPECT_EQ(world->log,
              (std::vector<std::string>{"enter", "down", "up", "click"}));  // no drag handler path taken
    world->log.clear();
    events.InjectPointerDown({640, 360});
    events.InjectPointerMove({660, 360});
    events.InjectPointerMove({680, 370});
    events.InjectPointerUp({680, 370});
    engine.RunFrames(1);
    // No enter, because the pointer never left the card after the first part. The release is
    // reported before the end of the drag, and no click follows.
    EXPECT_EQ(world->log, (std::vector<std::string>{"down", "begin", "drag", "up", "end"}));
}

TEST_F(EventRouting, TopmostWorldObjectWinsBySortingOrder) {
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<BoxCollider2D>()->size = {1, 1};
    top->AddComponent<SpriteRenderer>()->sortingOrder = 5;
    auto* topLog = top->AddComponent<Recorder>();
    card->AddComponent<SpriteRenderer>()->sortingOrder = 1;
    // Both objects lie under this point, so the sorting order, 5 against 1, decides. Four entries
    // are the enter, down, up and click.
    events.InjectClick(EventSystem::WorldToScreen({0, 0, 0}));
    engine.RunFrames(1);
    EXPECT_EQ(topLog->log.size(), 4u);
    EXPECT_TRUE(world->log.empty());
    // (0.9, 0.9) is inside the card, which reaches 1 from the centre, but outside the smaller
    // object, which reaches 0.5.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.9f, 0.9f}).size(), 1u);
}

TEST_F(EventRouting, ButtonClicksUnlessNotInteractable) {
    RectTransform* r = Box("Button", {10, 10, 100, 40});
    auto* button = r->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    events.InjectClick(Screen(50, 30));
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // Pressing the button also selected it.
    EXPECT_EQ(events.currentSelectedGameObject(), &r->gameObject());
    r->gameObject().AddComponent<CanvasGroup>()->interactable = false;
    events.InjectClick(Screen(50, 30));
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // A press that leaves the button before release is no click.
    r->gameObject().GetComponent<CanvasGroup>()->interactable = true;
    events.InjectPointerDown(Screen(50, 30));
    events.InjectPointerUp(Screen(500, 300));
    engine.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventRouting, TouchesArePointersOfTheirOwn) {
    // The two flags mark the press and the release, so a tap takes two calls with the same finger
    // id. The second finger lands outside the card: it counts as a touch but must leave the card's
    // log alone.
    events.InjectTouch(0, {640, 360}, true, false);
    events.InjectTouch(1, {100, 100}, true, false);
    engine.RunFrames(1);
    EXPECT_EQ(events.touchCount(), 2);
    events.InjectTouch(0, {640, 360}, false, true);
    events.InjectTouch(1, {100, 100}, false, true);
    engine.RunFrames(1);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "down", "up", "click",
                                                    "exit"}));  // a lifted finger hovers nothing
    EXPECT_EQ(events.touchCount(), 0);
}

TEST_F(EventRouting, DestroyedTargetsAreForgotten) {
    RectTransform* r = Box("Doomed", {600, 320, 80, 80});
    r->gameObject().AddComponent<Recorder>();
    events.InjectPointerDown({640, 360});
    engine.RunFrames(1);
    GameObject::Destroy(&r->gameObject());
    engine.RunFrames(1);
    // x = 700 is past the destroyed box, which ended at 680, but still over the card, which ends
    // at 740.
    events.InjectPointerMove({700, 360});
    events.InjectPointerUp({700, 360});
    engine.RunFrames(1);  // no crash, and the world below now gets the pointer
    EXPECT_EQ(world->log.front(), "enter");
}

// Destroyed inside a frame while it is pressed, hovered and selected: freed at the frame's end,
// it is let go then, and the next press goes to what lies below.
TEST_F(EventRouting, TargetsDestroyedInsideAFrameAreLetGoWhenFreed) {
    // Destroys its own object from Update, while the engine is inside a frame. The flag holds this
    // back until the press and the selection are in place.
    struct SelfDestroying : Recorder, ISelectHandler {
        bool armed = false;
        void OnSelect() override {}
        void Update() override {
            if (armed) GameObject::Destroy(&gameObject());
        }
    };
    RectTransform* r = Box("Doomed", {600, 320, 80, 80});
    auto* doomed = r->gameObject().AddComponent<SelfDestroying>();
    events.InjectPointerDown({640, 360});
    engine.RunFrames(1);
    events.SetSelectedGameObject(&r->gameObject());
    // Asserted because the null check below would prove nothing if the selection had never been
    // made.
    ASSERT_EQ(events.currentSelectedGameObject(), &r->gameObject());
    doomed->armed = true;
    engine.RunFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
    // This release belongs to the press on the freed object. The card's log shows a single down
    // and up, those of the click that follows, so the stray release did not reach it.
    events.InjectPointerUp({640, 360});
    events.InjectClick({640, 360});
    engine.RunFrames(1);
    EXPECT_EQ(world->log, (std::vector<std::string>{"enter", "down", "up", "click"}));
}

}  // namespace
