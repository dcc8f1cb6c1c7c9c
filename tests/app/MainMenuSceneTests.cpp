// The "MainMenuNew" scene as the app builds it, driven by injected mouse clicks: the top bar's
// marker under each area clicked while the friends panel is open, the profile screen's and the
// top bar's controls each on screen and taking its own click whatever the window's shape, and the
// credits window the home area opens over the menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

class MainMenuScene : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* hubObject = GameObject::Create("PlayerData");
        GameObject::DontDestroyOnLoad(hubObject);
        auto* hub = hubObject->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "guest-0123456789abcdef0123-98765";
        hub->localPlayer.tutorial_completed = true;
        hub->localPlayer.unlocked_decks = {"razorcorp"};
        friends = FriendPanelView::Create();  // before the menu, as the app makes it
        engine.RegisterScene("MainMenuNew", BuildMainMenuScene);
        engine.LoadScene("MainMenuNew");
        engine.RunFrames(2);
        menu = engine.FindObjectOfType<UIManagerMainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // The marker has stopped: a hundred ticks after the change.
    bool MarkerSettled() {
        return engine.RunUntil([&] { return menu->counter >= 100; }, 5);
    }
    FriendListManager* friends = nullptr;
    UIManagerMainMenu* menu = nullptr;
};

TEST_F(MainMenuScene, TheMarkerFollowsEveryAreaClickedInTheTopBarWithTheFriendsPanelOpen) {
    Click(Named("FriendPanelIcon"));
    ASSERT_EQ(friends->status, 1);
    const char* const entries[] = {"HomeButton", "CollectionButton", "ShopButton", "ProfileButton",
                                   "SyndicateButton"};
    // Home and the shop each after an area whose entry is elsewhere (the profile's entry starts a
    // load that this test has no server for).
    for (int area : {1, 0, 4, 2, 0}) {
        // Without a server the shop's offers do not load: its dialog says so and is taken away.
        for (KyxDefaultAlert* dialog : KyxAlertManager::Shown()) GameObject::Destroy(&dialog->gameObject());
        engine.RunFrames(1);
        GameObject* entry = Named(entries[area]);
        Click(entry);
        ASSERT_EQ(menu->state, area) << entries[area];
        ASSERT_TRUE(MarkerSettled()) << entries[area];
        EXPECT_TRUE(menu->panels[size_t(area)]->activeSelf()) << entries[area];
        EXPECT_NEAR(menu->selectorIndicator->anchoredPosition.x, RectTransform::Of(entry)->anchoredPosition.x,
                    1)
            << "the marker is not under " << entries[area];
        EXPECT_EQ(friends->status, 1) << "the friends panel stays open";
    }
}

// Whatever takes a click: buttons, fields and the statistics that open their tooltips.
bool TakesClicks(const GameObject& o) {
    for (const auto& component : o.components())
        if (dynamic_cast<IPointerClickHandler*>(component.get()) ||
            dynamic_cast<IPointerDownHandler*>(component.get()))
            return true;
    return false;
}

// The object a click at that point reaches: the front-most hit or its nearest ancestor taking clicks.
GameObject* ClickedAt(EventSystem& events, Vector2 at) {
    GameObject* o = events.RaycastTop(at);
    while (o && !TakesClicks(*o)) o = o->parent();
    return o;
}

// 16:9, 16:10 and 4:3: every control whole inside the window, and a click anywhere on its inner
// part (nine points across it) reaching that control and no other.
TEST_F(MainMenuScene, EveryControlOfTheProfileAndTheTopBarIsOnScreenAndTakesItsOwnClickAtEachWindowShape) {
    menu->ChangeState(3);
    GameObject* profile = menu->panels[3];
    ASSERT_TRUE(engine.RunUntil([&] { return !menu->panels[0]->activeSelf(); }, 5)) << "home faded out";
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1280, 800}, std::pair{1024, 768}}) {
        render.SetResolution(w, h, false);
        engine.RunFrames(2);
        const std::string shape = std::to_string(w) + "x" + std::to_string(h) + ": ";
        std::vector<GameObject*> controls;
        std::function<void(GameObject&)> collect = [&](GameObject& o) {
            if (!o.activeSelf()) return;
            if (TakesClicks(o)) controls.push_back(&o);
            for (auto& child : o.children()) collect(*child);
        };
        collect(*profile);
        collect(*Named("PlayerBar"));
        ASSERT_GE(controls.size(), 35u) << shape
                                        << "two tabs, the search, four card buttons, twenty statistics; five "
                                           "areas, friends and settings";
        for (GameObject* control : controls) {
            const Rect r = RectTransform::Of(control)->CanvasRect();
            const Canvas* canvas = RectTransform::Of(control)->canvas();
            const Vector2 low = canvas->CanvasToScreen({r.x, r.y}),
                          high = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
            EXPECT_TRUE(std::min(low.x, high.x) >= -0.5f && std::max(low.x, high.x) <= w + 0.5f &&
                        std::min(low.y, high.y) >= -0.5f && std::max(low.y, high.y) <= h + 0.5f)
                << shape << control->name << " leaves the window";
            for (float fx : {1 / 6.f, 0.5f, 5 / 6.f})
                for (float fy : {1 / 6.f, 0.5f, 5 / 6.f}) {
                    const Vector2 at{low.x + (high.x - low.x) * fx, low.y + (high.y - low.y) * fy};
                    GameObject* reached = ClickedAt(events, at);
                    EXPECT_EQ(reached, control) << shape << control->name << " is covered at (" << fx << ", "
                                                << fy << ") by " << (reached ? reached->name : "nothing");
                }
        }
    }
}

// The layout of a small window called from the scene (docs/adding-a-screen.md walks this one):
// the window comes over the whole menu, so its close button takes the click and nothing under it.
TEST_F(MainMenuScene, TheCreditsButtonOpensTheCreditsWindowOverTheMenuAndItsCloseButtonTakesItAway) {
    Click(Named("CreditsButton"));
    GameObject* window = Named("CreditsWindow");
    ASSERT_NE(window, nullptr);
    GameObject* close = window->FindChild("CloseCredits");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(engine.RunUntil([&] { return close->activeSelf(); }, 2)) << "shown once the backdrop is dark";
    EXPECT_TRUE(window->FindChild("BetaPanel")->activeInHierarchy());
    GameObject* hit = events.RaycastTop(ScreenCenter(Named("PlayButton")));
    while (hit && hit != window) hit = hit->parent();
    EXPECT_EQ(hit, window) << "the window covers the play button";
    Click(close);
    EXPECT_TRUE(engine.RunUntil([] { return GameObject::Find("CreditsWindow") == nullptr; }, 2));
    EXPECT_EQ(menu->state, 0) << "the menu stayed where it was";
}

}  // namespace
}  // namespace kyx::test
