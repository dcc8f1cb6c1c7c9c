// The side tooltip's life (waiting, sliding in, held, sliding out and gone; held until pressed)
// and the mouse-over tooltip, driven by injected pointer events on a canvas.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/resources/Resources.h"
#include "src/presentation/viewers/Tooltips.h"
#include "src/services/localization/LocalizationManager.h"

namespace {

using kyx::GameObject;

class Tooltips : public ::testing::Test {
  protected:
    void SetUp() override {
        // The render size and the canvas size below are the same, 1280 by 720.
        render.Open({kyx::RenderMode::Null, 1280, 720});
        engine.AddSystem(&events);
        engine.AddSystem(&render);
        canvas = kyx::UIFactory::CreateCanvas("Canvas", {1280, 720});
        manager = ToolTipManager::Create(*canvas);
    }
    void TearDown() override {
        // The root is set through a static call and not on a fixture member, so it is set again
        // here after the test that points it at the assets.
        kyx::Resources::SetRoot("");
        // The engine was given pointers to two members declared after it, which are therefore
        // destroyed before it. Taking them out first keeps it from holding dangling pointers
        // during its own destruction.
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&events);
    }
    static float X(const SideToolTip& tip) {
        return kyx::RectTransform::Of(&tip.gameObject())->anchoredPosition.x;
    }
    // Pointer events are injected in screen coordinates while the rectangle is in canvas ones,
    // hence the conversion of its centre.
    kyx::Vector2 Centre(GameObject& object) const {
        const kyx::Rect r = kyx::RectTransform::Of(&object)->CanvasRect();
        return canvas->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
    }
    kyx::Engine engine;
    kyx::EventSystem events;
    kyx::RenderSystem render;
    kyx::Canvas* canvas = nullptr;
    ToolTipManager* manager = nullptr;
};

TEST_F(Tooltips, ASideTooltipWaitsSlidesInStaysItsTimeAndGoesOnceOut) {
    // The last two arguments are the seconds held, 3, and the seconds waited first, 1. The checks
    // fall at 0.9, 2.1, 3.8, 4.3 and 5.3 seconds in all, so the slide in must be over by 2.1 and
    // the slide out must begin between 3.8 and 4.3.
    SideToolTip* tip = manager->CreateSideToolTip("Tip", "A frozen card cannot be moved.", 3, 1);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->title->text, "Tip");
    engine.RunFor(0.9);
    EXPECT_FALSE(tip->showing);
    EXPECT_FLOAT_EQ(X(*tip), SideToolTip::kHiddenX) << "still waiting off the edge";
    engine.RunFor(1.2);
    EXPECT_TRUE(tip->showing);
    EXPECT_FLOAT_EQ(X(*tip), SideToolTip::kShownX);
    engine.RunFor(1.7);
    EXPECT_FLOAT_EQ(X(*tip), SideToolTip::kShownX) << "held for its three seconds";
    engine.RunFor(0.5);
    EXPECT_LT(X(*tip), SideToolTip::kShownX) << "leaving";
    engine.RunFor(1);
    // The tip itself is gone by now and its pointer must not be used, so the manager's children
    // are counted instead.
    EXPECT_TRUE(manager->gameObject().children().empty()) << "destroyed once out";
}

// A tooltip with no duration stays until pressed, then leaves at once.
TEST_F(Tooltips, ASideTooltipWithoutADurationStaysUntilPressed) {
    // The first 0 is the duration, meaning no time limit, and the second is the wait, so the slide
    // in starts without delay.
    SideToolTip* tip = manager->CreateSideToolTip("Tip", "Pressed to go.", 0, 0);
    engine.RunFor(30);
    ASSERT_TRUE(tip->showing);
    ASSERT_FLOAT_EQ(X(*tip), SideToolTip::kShownX);
    const kyx::Vector2 at = Centre(tip->gameObject());
    events.InjectPointerMove(at);
    events.InjectClick(at);
    engine.RunFor(1.5);
    EXPECT_TRUE(manager->gameObject().children().empty());
}

// The pointer over the element shows its tooltip, off it hides it; an element that goes while
// hovered takes its tooltip along.
TEST_F(Tooltips, AMouseOverTooltipShowsWhileThePointerIsOverItsElement) {
    GameObject* root = &canvas->gameObject();
    kyx::Image* element =
        kyx::UIFactory::CreateImage(root, "Element", kyx::Color::White(), {{0.5f, 0.5f}, {}, {100, 40}});
    GameObject* shown = &kyx::UIFactory::CreateImage(root, "ToolTip", kyx::Color::White(), {})->gameObject();
    shown->SetActive(false);
    element->gameObject().AddComponent<MouseOverToolTip>()->toolTip = shown;
    events.InjectPointerMove(Centre(element->gameObject()));
    // An injected event is handled when the engine runs a frame, so one follows each pointer move
    // before the result is checked.
    engine.RunFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    events.InjectPointerMove({5, 5});
    engine.RunFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    events.InjectPointerMove(Centre(element->gameObject()));
    engine.RunFrames(1);
    ASSERT_TRUE(shown->activeSelf());
    // No frame runs between this and the check: the tooltip has to be hidden during the SetActive
    // call itself, not by a later pointer update.
    element->gameObject().SetActive(false);
    EXPECT_FALSE(shown->activeSelf());
}

// An attached tooltip over an element at the canvas's edge is shifted to show whole.
TEST_F(Tooltips, AnAttachedTooltipAtTheEdgeStaysOnTheCanvas) {
    kyx::Resources::SetRoot(std::string(KYX_SOURCE_DIR) + "/assets");
    // The tooltip is given a localization key, so the English texts are loaded before it is
    // attached; the width check further down relies on the text being found.
    GameObject::Create("LocalizationManager")
        ->AddComponent<kyx::LocalizationManager>()
        ->LoadLocalization(kyx::Languages::english);
    GameObject* root = &canvas->gameObject();
    // The pivot follows the edge, so the element lies wholly on the canvas both times: from 0 to
    // 40 at the left, from 1240 to 1280 at the right. It reaches from 10 to 40 in height, which is
    // where the 40 in the check for "above" comes from.
    for (float x : {0.f, 1280.f}) {
        kyx::Image* element = kyx::UIFactory::CreateImage(
            root, "Element", kyx::Color::White(), {{0, 0}, {x, 10}, {40, 30}, {x == 0 ? 0.f : 1.f, 0}});
        MouseOverToolTip* tooltip =
            AttachMouseOverToolTip(element->gameObject(), "loc_txt_match_tip_afterlife");
        // A shift that added up from one hover to the next could carry the tooltip past a margin
        // on the second pass.
        for (int hover = 0; hover < 2; ++hover) {  // the same place each time it shows
            events.InjectPointerMove(Centre(element->gameObject()));
            engine.RunFrames(1);
            ASSERT_TRUE(tooltip->toolTip->activeSelf());
            const kyx::Rect shown = kyx::RectTransform::Of(tooltip->toolTip)->CanvasRect();
            EXPECT_GE(shown.x, MouseOverToolTip::kEdgeMargin - 0.01f) << x;
            EXPECT_LE(shown.x + shown.width, 1280 - MouseOverToolTip::kEdgeMargin + 0.01f) << x;
            EXPECT_GT(shown.y, 40) << "above its element";
            EXPECT_GT(shown.width, 100) << "the text is there";
            // The middle of the canvas is clear of both elements, so the tooltip hides and the
            // next pass has to show and place it anew.
            events.InjectPointerMove({640, 360});
            engine.RunFrames(1);
        }
        GameObject::Destroy(&element->gameObject());
        engine.RunFrames(1);
    }
}

TEST_F(Tooltips, ASecondManagerRemovesItself) {
    // The first manager stays the instance. The second is already marked destroyed when Create
    // returns, and it is asked before any frame runs, while its object can still be read.
    ToolTipManager* second = ToolTipManager::Create(*canvas);
    EXPECT_EQ(ToolTipManager::instance, manager);
    EXPECT_TRUE(second->gameObject().destroyed());
}

}  // namespace
