/*
 * Drives the menu overlay through a whole cycle of empty, full, unloading and empty by flipping
 * one flag on a fake menu. The manager polls that menu, and the overlay's state machine follows
 * the answer frame by frame, so each change of the flag needs frames to run before the image shows
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "src/presentation/kit/MenuShell.h"

using namespace kyx;

namespace {

struct TestMenu : KyXGenericMenu {
    bool open = false;
    bool IsOpen() const override { return open; }
};

class MenuShellTest : public ::testing::Test {
  protected:
    // The image gets the empty colour before the state machine is added, so the overlay begins in
    // the look that belongs to its first state.
    MenuShellTest() {
        GameObject* shell = GameObject::Create("MenuManager");
        menu = shell->AddComponent<TestMenu>();
        manager = shell->AddComponent<MenuManager>();
        manager->menus = {menu};
        GameObject* overlay = GameObject::Create("MenuDarkness");
        image = overlay->AddComponent<Image>();
        image->color = MenuDarknessSM::empty;
        overlay->AddComponent<MenuDarknessSM>();
    }
    Engine engine;
    TestMenu* menu = nullptr;
    MenuManager* manager = nullptr;
    Image* image = nullptr;
};

TEST_F(MenuShellTest, TheOverlayDarkensWhileAMenuIsOpenAndClearsAfterTheLastCloses) {
    engine.RunFrames(10);
    EXPECT_FALSE(manager->isAnyMenuOpen());
    EXPECT_EQ(MenuDarknessSM::instance->state, FillerStates::empty);
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->raycastTarget);  // clicks go through to the board

    menu->open = true;
    EXPECT_TRUE(manager->isAnyMenuOpen());
    // Keeps the alpha of the first frame in which the state reads full. That may come before the
    // final 0.85, which is checked one frame later.
    float alphaWhenFull = -1;
    for (int i = 0; i < 60 && alphaWhenFull < 0; ++i) {
        engine.RunFrames(1);
        if (MenuDarknessSM::instance->state == FillerStates::full) alphaWhenFull = image->color.a;
    }
    EXPECT_GT(alphaWhenFull, 0.47f);
    EXPECT_TRUE(image->raycastTarget);
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(image->color.a, 0.85f);  // snaps to full

    menu->open = false;
    engine.RunFrames(1);
    EXPECT_EQ(MenuDarknessSM::instance->state, FillerStates::unloading);
    EXPECT_TRUE(engine.RunUntil([&] { return MenuDarknessSM::instance->state == FillerStates::empty; }, 5));
    EXPECT_LT(image->color.a, 0.03f);
    engine.RunFrames(1);
    EXPECT_FALSE(image->enabled());
}

}  // namespace
