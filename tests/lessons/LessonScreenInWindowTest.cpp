// The lesson map as a player meets it in a window, driven by injected clicks and keys against the
// stand-in server: a lesson's description and the way from skipping the lessons to the faction
// choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "src/account/BackendRequests.h"
#include "src/account/CatalogueLoader.h"
#include "src/lessons/TutorialData.h"
#include "src/lessons/TutorialMenuScreen.h"
#include "src/lessons/TutorialWindow.h"
#include "tests/integration/menuwindows/MenusInWindows.h"

namespace kyx::test {
namespace {

// Runs a real menu window against a local development server and drives the lesson map with clicks
// and keys. The fixture starts the server with accounts that are not past the lessons, and each
// window keeps its files in a folder of this process that is removed afterwards. The order
// matters: the window comes first, then the account is registered and moved to lesson 1, the
// lesson data is loaded, and only then does the player log in and meet the map.
class LessonScreenInWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("lesson-screen-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A new account that has played lesson 0: its next start shows the map.
    bool NewAccountPastLessonZero(MenuWindow& c, const std::string& name) {
        // The lesson number can be stored only after registering, because the second request uses
        // the session token read from the first one's answer.
        auto registered =
            WebRequest::PostForm(server.apiBase() + "register",
                                 {{"name", ""}, {"username", name}, {"mail", ""}, {"password", "pw1234"}});
        registered->Send();
        if (!c.Until([&] { return registered->isDone(); })) return false;
        c.net.SetSessionToken(BackendRequests::SessionTokenOf(registered->text()));
        auto next =
            WebRequest::PostRaw(server.apiBase() + "set_next_tutorial/" + name + "/1", "POST", "text/plain");
        next->Send();
        const bool stored = c.Until([&] { return next->isDone(); }) && next->succeeded();
        // The token served this setup only; clearing it leaves the login to the test.
        c.net.SetSessionToken("");
        return stored;
    }
    void LoadLessons() {
        GameObject* o = GameObject::Create("TutorialData");
        // Logging in changes scenes, and the lesson data has to outlive that.
        GameObject::DontDestroyOnLoad(o);
        o->AddComponent<TutorialData>()->LoadFromFile(
            std::string(KYX_SOURCE_DIR) + "/assets/data/" + CatalogueLoader::lessonsFile,
            PlayerData::instance->communityCards);
    }
    TutorialMenuScreen* Map(MenuWindow& c) { return c.engine.FindObjectOfType<TutorialMenuScreen>(); }

    static DevServerOptions BeforeTheLessons() {
        DevServerOptions options;
        options.pastLessons = false;
        return options;
    }
    DevServer server{BeforeTheLessons()};
    std::filesystem::path folder;
};

TEST_F(LessonScreenInWindow, EscapeClosesALessonsDescriptionAndSkippingTheLessonsAsksOnce) {
    MenuWindow sam(server, folder / "sam");
    ASSERT_TRUE(NewAccountPastLessonZero(sam, "Sam"));
    LoadLessons();
    ASSERT_TRUE(sam.LogIn("Sam"));
    ASSERT_TRUE(sam.Until([&] { return Map(sam) != nullptr; })) << "the map opens over the menu";
    TutorialMenuScreen* map = Map(sam);

    // A lesson's description: Escape closes it, and the map stays.
    GameObject* lesson = GameObject::Find("Lesson1");
    ASSERT_TRUE(lesson);
    ASSERT_TRUE(sam.ClickWhenReachable(lesson->FindChild("LessonButton")));
    GameObject* description = nullptr;
    ASSERT_TRUE(sam.Until([&] { return (description = GameObject::Find("TrainingWindow")) != nullptr; }));
    sam.Key(Keys::Escape);
    EXPECT_TRUE(sam.Until([&] { return !description->activeInHierarchy(); }))
        << "the description stayed open";
    // The same pointer as before shows that the map was kept and not closed and opened again.
    EXPECT_EQ(Map(sam), map);
    EXPECT_TRUE(map->isOpen);

    // Skipping the lessons: one question, then the factions to choose from.
    ASSERT_TRUE(sam.ClickWhenReachable(GameObject::Find("SkipTutorialButton")));
    ASSERT_TRUE(sam.Until([] { return OpenDialog(Localized("loc_tlt_tutorial_skip")) != nullptr; }));
    ASSERT_TRUE(sam.Click(ConfirmButtonOf(OpenDialog(Localized("loc_tlt_tutorial_skip")))));
    GameObject* factions = nullptr;
    // The faction object alone is not enough: the map must also have finished loading before the
    // clicks go on.
    ASSERT_TRUE(sam.Until([&] { return (factions = GameObject::Find("FactionSelect")) && !map->loading; }))
        << "the faction choice did not open";
    // Half a second gives a second question time to appear; checking at once could miss it.
    sam.engine.RunFor(0.5);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(KyxAlertManager::Shown().empty())
        << "a second question: " << KyxAlertManager::Shown().front()->TitleShown();
    EXPECT_TRUE(sam.ClickWhenReachable(GameObject::Find("Faction1"))) << "a faction takes the click";
    EXPECT_TRUE(sam.Until([] { return !KyxAlertManager::Shown().empty(); })) << "its introduction opens";
}

}  // namespace
}  // namespace kyx::test
