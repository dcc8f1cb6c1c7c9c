// Escape as a player presses it on the menus: it closes the missions, the match history and the
// settings.
#include "engine/input/EventSystem.h"
#include "src/community/MissionsManager.h"
#include "src/services/settings/SettingsPanel.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

TEST_F(MenusInWindows, EscapeClosesTheMissionsTheMatchHistoryAndTheSettings) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    GameObject* missions = MissionsManager::instance->panelSide;
    auto settingsOpen = [] { return SettingsPanel::instance && SettingsPanel::instance->isOpen; };

    // The missions: Escape closes them.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("MissionsButton")));
    ASSERT_TRUE(ann.Until([&] { return missions->activeInHierarchy(); }));
    ann.Key(Keys::Escape);
    EXPECT_TRUE(ann.Until([&] { return !missions->activeInHierarchy(); })) << "the missions stayed open";

    // The match history of the profile.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("ProfileButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("MatchHistoryButton") != nullptr; }));
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("MatchHistoryButton")));
    ASSERT_TRUE(ann.Until([] { return GameObject::Find("MatchHistory") != nullptr; }));
    ann.Key(Keys::Escape);
    EXPECT_TRUE(ann.Until([] { return GameObject::Find("MatchHistory") == nullptr; }))
        << "the match history stayed open";

    // Settings.
    ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("SettingsButton")));
    ASSERT_TRUE(ann.Until(settingsOpen));
    ann.Key(Keys::Escape);
    EXPECT_FALSE(settingsOpen());
}

}  // namespace
}  // namespace kyx::test
