// The "MainMenuNew" scene as the app builds it, driven by injected mouse clicks: the top bar's
// marker under each area clicked while the friends panel is open.
#include <gtest/gtest.h>

#include <string>

#include "app/MainMenuScene.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/menus/UIManagerMainMenu.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::testing {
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

}  // namespace
}  // namespace kyx::testing
