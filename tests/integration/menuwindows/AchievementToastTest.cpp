// The achievement banner through the real stand-in server, which refuses a save no match it saw
// supports: the banner names the achievement in the language of the moment, or says that one is new,
// and never shows the achievement's bare id.
#include "src/community/AchievementManager.h"
#include "src/community/NotificationManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/menuwindows/MenusInWindows.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

TEST_F(MenusInWindows, AnAchievementsBannerNamesItEvenWhenTheServerRefusesTheSave) {
    MenuWindow ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.LogIn("Ann"));
    // As the app starts: the manager starts before the settings load the texts.
    LocalizationManager* texts = LocalizationManager::instance;
    texts->localizedAchievementsName.reset();
    texts->localizedAchievementsDesc.reset();
    auto* achievements = ann.hub->gameObject().AddComponent<AchievementManager>();
    ann.engine.RunFrames(1);
    texts->LoadLocalization(Languages::english);
    // One the texts do not name.
    Achievement unnamed;
    unnamed.ID = unnamed.name = "99-01";
    unnamed.trigger = "Unnamed trigger";
    unnamed.targetCounter = 1;
    achievements->achievements.push_back(unnamed);

    NotificationManager* banners = NotificationManager::instance;
    const struct {
        Languages language;
        const char* trigger;
        const char* name;
        const char* description;
    } cases[] = {{Languages::english, "Win by 1 point", "Photo finish", "Win by a single point."},
                 {Languages::spanish, "Lose by 1 point", "Casi", "Pierde por un solo punto."},
                 {Languages::spanish, "Unnamed trigger", "Nuevo logro", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        texts->LoadLocalization(c.language);
        LogCapture log;
        achievements->UpdateAchievement(c.trigger, 1);
        ASSERT_TRUE(banners->achievementsObj->activeSelf());
        EXPECT_EQ(banners->achievementName->text, c.name);
        EXPECT_EQ(banners->achieveMentDescription->text, c.description);
        // No match ended: the server refuses each save.
        ASSERT_TRUE(ann.Until([&] { return log.Contains("Achievement save"); }));
        EXPECT_EQ(banners->achievementName->text, c.name) << "the refusal renamed the banner";
    }
}

}  // namespace
}  // namespace kyx::test
