// The achievement window opens again after Escape closed it: the manager never reaches for the
// window that went.
#include "src/community/AchievementManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Runs three rounds, by Escape, by the button and by Escape again, so that an opening follows each
// way of closing. The manager is added once and lives through all the rounds.
TEST_F(MenusInWindows, TheAchievementWindowOpensAgainAfterEscapeOrItsButtonClosedIt) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.LogIn("Ann"));
    ann.hub->gameObject().AddComponent<AchievementManager>();
    for (const bool byEscape : {true, false, true}) {
        SCOPED_TRACE(byEscape ? "closed with Escape" : "closed with its button");
        ASSERT_TRUE(ann.ClickWhenReachable(GameObject::Find("AchievementsButton")));
        // Looked up anew each round, as the window of the round before has gone.
        GameObject* window = nullptr;
        ASSERT_TRUE(ann.Until([&] { return (window = GameObject::Find("AlertAchievements")) != nullptr; }));
        if (byEscape)
            ann.Key(Keys::Escape);
        else
            ASSERT_TRUE(ann.ClickWhenReachable(window->FindChild("Window")->FindChild("CloseButton")));
        // Waits until the name is gone, or the next round could find the old window.
        ASSERT_TRUE(ann.Until([] { return GameObject::Find("AlertAchievements") == nullptr; }));
    }
}

}  // namespace
}  // namespace kyx::test
