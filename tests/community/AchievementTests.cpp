// Achievements counted from their triggers over the authored table: unlocks saved once with their
// family, resets at turn, match and scene ends, nothing in a replay, and stored progress.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "src/account/PlayerData.h"
#include "src/community/AchievementManager.h"
#include "src/community/AchievementWindow.h"
#include "src/match/GameManager.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// Gives each test a player called Ann and a manager filled from the real table. The tests raise
// triggers by name and read the counters back; the player name matters because it is part of the
// path under which progress is saved.
class Achievements : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        manager = hub->gameObject().AddComponent<AchievementManager>();
        // A frame passes after both components are in place, before a test uses the manager.
        engine.RunFrames(1);
    }
    // A missing ID is recorded as a failure and the first entry is returned instead, so the test
    // goes on to its other checks. This relies on the table not being empty. Returning a reference
    // lets a test read the live counter again after further triggers.
    Achievement& Get(const std::string& id) {
        for (Achievement& a : manager->achievements)
            if (a.ID == id) return a;
        ADD_FAILURE() << "no achievement " << id;
        return manager->achievements.front();
    }
    // Works as Get does, but looks up by the family's name and falls back on the first family.
    AchievementFamily& Family(const std::string& name) {
        for (AchievementFamily& f : manager->achievementsFamily)
            if (f.name == name) return f;
        ADD_FAILURE() << "no family " << name;
        return manager->achievementsFamily.front();
    }
    PlayerData* hub = nullptr;
    AchievementManager* manager = nullptr;
};

// Every achievement counts a trigger the client raises, every family has members, and every text
// key has its name and description in each language.
TEST_F(Achievements, TheAuthoredTableIsWhole) {
    // The full set of names a trigger may have. An entry with a misspelt trigger would load
    // without complaint and could never be unlocked, so it is caught here.
    const std::set<std::string> triggers = {"Search Match",
                                            "Use any afterlife card",
                                            "Played Veravudare Card",
                                            "Played Razorcorp Card",
                                            "Played Shadowcell Card",
                                            "Played Dawnlight Card",
                                            "Pt Move",
                                            "Pt Move Fact",
                                            "Win By",
                                            "Win by two times the score",
                                            "Win by three times the score",
                                            "Win by four times the score",
                                            "Win by 1 point",
                                            "Lose by 1 point",
                                            "Tie game"};
    // Stops the test when the number is wrong, as the checks below run over what was loaded and
    // would not notice an entry that is absent.
    ASSERT_EQ(manager->achievements.size(), 18u) << "every entry of the table loads";
    std::set<std::string> ids;
    for (const Achievement& a : manager->achievements) {
        EXPECT_TRUE(triggers.count(a.trigger)) << a.ID << " counts " << a.trigger;
        EXPECT_GE(a.parent, 0) << a.ID << " belongs to a family";
        // insert reports false in its second part when the ID is already in the set, which finds
        // duplicates while the set is built for the language check below.
        EXPECT_TRUE(ids.insert(a.ID).second) << a.ID << " twice";
        // A name equal to the ID would mean that no text was put in its place.
        EXPECT_NE(a.name, a.ID) << a.ID << " has its localised name";
        EXPECT_EQ(a.description.find('*'), std::string::npos) << a.ID;
        EXPECT_TRUE(Resources::Load<Sprite>("Achievements/" + a.iconName)) << a.ID << " has its icon";
    }
    for (const AchievementFamily& f : manager->achievementsFamily) {
        EXPECT_GT(f.targetCounter, 0) << f.name;
        EXPECT_TRUE(Resources::Load<Sprite>("Achievements/" + f.icon)) << f.name << " has its icon";
    }
    for (const char* language : {"en", "sp", "ru"}) {
        std::ifstream in(std::string(KYX_SOURCE_DIR) + "/assets/localization/achievements_" + language +
                         ".json");
        auto table = nlohmann::json::parse(in);
        std::set<std::string> keys;
        for (const auto& item : table["items"]) keys.insert(item["id"].get<std::string>());
        // The texts are kept once per group, under the first two characters of the ID: 08-01 and
        // 08-02 both need the key "08".
        for (const std::string& id : ids) EXPECT_TRUE(keys.count(id.substr(0, 2))) << language << " " << id;
    }
}

TEST_F(Achievements, TheThirdSearchUnlocksOnceSavesItsCounterAndCountsIntoItsFamily) {
    test::LogCapture log;
    // Two searches are one short of the goal of three, so the achievement must still be locked
    // here.
    for (int i = 0; i < 2; ++i) manager->UpdateAchievement("Search Match", 1);
    EXPECT_FALSE(Get("08-01").unlocked);
    manager->UpdateAchievement("Search Match", 1);
    EXPECT_TRUE(Get("08-01").unlocked);
    EXPECT_EQ(Family("Seeker").counter, 1);
    // The fourth search comes after the unlock. 08-01 stays at 3, while 08-02, still locked, goes
    // on to 4; the family has counted one unlocked member and does not count it again.
    manager->UpdateAchievement("Search Match", 1);
    engine.RunFrames(2);
    EXPECT_EQ(Get("08-01").counter, 3) << "an unlocked achievement counts no more";
    EXPECT_EQ(Get("08-02").counter, 4);
    EXPECT_EQ(Family("Seeker").counter, 1);
    EXPECT_EQ(log.CountContaining("achievement_progress/Ann/08-01/3"), 1u) << "one save, with the counter";
    // The first count looks for the exact save, this one for any save at all. Both being 1 shows
    // that counting toward the locked members writes nothing.
    EXPECT_EQ(log.CountContaining("achievement_progress/"), 1u);
}

// The members of a family share their name: each entry of the window tells its own goal and the
// count toward it, so none reads as another's copy.
TEST_F(Achievements, TheWindowTellsEachMemberOfAFamilyByItsGoalAndProgress) {
    // Four searches put the three members in different states: the goal of 3 is reached, and those
    // of 25 and 100 both stand at 4.
    for (int i = 0; i < 4; ++i) manager->UpdateAchievement("Search Match", 1);
    AchievementWindow* window = AchievementWindow::Open(*manager);
    engine.RunFrames(1);
    std::set<std::string> entries, seeker;
    for (AchievementPanel* panel : window->section->panels) {
        ASSERT_NE(panel->progress, nullptr);
        const std::string entry = panel->achievementName->text + " | " + panel->progress->text;
        // Name and progress are joined, because the name alone is the same for a whole family. A
        // repeated pair fails here, and the size check after the loop then shows that no
        // achievement is absent from the window.
        EXPECT_TRUE(entries.insert(entry).second) << "listed twice: " << entry;
        if (panel->achievementName->text == "Seeker 08") seeker.insert(panel->progress->text);
    }
    EXPECT_EQ(entries.size(), manager->achievements.size());
    EXPECT_EQ(seeker, (std::set<std::string>{"Search for a match 3 times.  ·  Unlocked",
                                             "Search for a match 25 times.  ·  Progress: 4 / 25",
                                             "Search for a match 100 times.  ·  Progress: 4 / 100"}));
    window->Close();
}

TEST_F(Achievements, CountersStartAgainAtTheirMomentAndNothingCountsInAReplay) {
    // "Pt Move" counts the points of one turn; a turn that loses points lowers it.
    manager->UpdateAchievement("Pt Move", 20);
    // 20 - 5 = 15: the counter follows the turn's balance and does not merely add up gains.
    manager->UpdateAchievement("Pt Move", -5);
    EXPECT_EQ(Get("09-01").counter, 15);
    // Set by hand, so that the turn's end has something to clear besides the counter.
    manager->auxValue = 7;
    GameManager::OnEndTurn.Raise(true);
    EXPECT_EQ(Get("09-01").counter, 0);
    EXPECT_EQ(manager->auxValue, 0);

    manager->UpdateAchievement("Win By", 60);
    manager->UpdateAchievement("Search Match", 1);
    // Both counters stand above zero before the match ends, so the two checks show that the reset
    // goes by each achievement's own setting and does not clear everything.
    GameManager::OnEndGame.Raise(GameResults{});
    EXPECT_EQ(Get("11-01").counter, 0) << "reset at the match's end";
    EXPECT_EQ(Get("08-01").counter, 1) << "kept: no reset moment";

    // A counter that keeps nothing goes at a scene load.
    manager->UpdateAchievement("Pt Move Fact", 12);
    // An empty scene is enough, as only the change of scene matters. The manager and its table are
    // still used afterwards, so they have to outlive the load.
    engine.RegisterScene("Empty", [](Scene&) {});
    engine.LoadScene("Empty");
    engine.RunFrames(2);
    EXPECT_EQ(Get("10-01").counter, 0);
    EXPECT_EQ(Get("08-01").counter, 1);

    // In a replay nothing counts and the match's end resets nothing; a turn's end still does.
    hub->currentMatch.type = TypeOfMatch::record;
    // Either call would show if it counted: 5 searches would take 08-01 past its goal of 3, and
    // one tie would unlock 15-01.
    manager->UpdateAchievement("Search Match", 5);
    manager->UpdateAchievement("Tie game", 1);
    EXPECT_EQ(Get("08-01").counter, 1);
    EXPECT_FALSE(Get("15-01").unlocked);
    // The type goes back to casual for one call, so that 11-01 has 60 to lose. Without that the
    // counter would be 0 from the earlier reset, and the check after the replay's end would prove
    // nothing.
    hub->currentMatch.type = TypeOfMatch::casual;
    manager->UpdateAchievement("Win By", 60);
    hub->currentMatch.type = TypeOfMatch::record;
    GameManager::OnEndGame.Raise(GameResults{});
    EXPECT_EQ(Get("11-01").counter, 60);
    GameManager::OnEndTurn.Raise(false);
    EXPECT_EQ(Get("11-01").counter, 60) << "only its own reset text clears it";
}

TEST_F(Achievements, StoredProgressUnlocksQuietlyAndLogoutForgetsIt) {
    test::LogCapture log;
    // One good entry and three that test the edges: 08-01 arrives with its goal of 3 reached,
    // 07-01 with a count below its goal, 99-99 is not in the table, and "many" is not a number.
    manager->TakeProgress({{"Ann", "08-01", "3", ""},
                           {"Ann", "07-01", "4", ""},
                           {"Ann", "99-99", "1", ""},
                           {"Ann", "08-02", "many", ""}});
    EXPECT_TRUE(Get("08-01").unlocked);
    EXPECT_FALSE(Get("07-01").unlocked);
    EXPECT_EQ(Get("07-01").counter, 4);
    EXPECT_EQ(Family("Seeker").counter, 0) << "the load counts no family";
    // Saves show up in the log, so frames are run first to give an unwanted one the time to
    // appear.
    engine.RunFrames(2);
    EXPECT_EQ(log.CountContaining("achievement_progress/"), 0u) << "nothing saved";

    // A counter is a whole number, and entries of one achievement add up no further than an int.
    manager->TakeProgress({{"Ann", "07-01", "2147483647", ""}, {"Ann", "08-02", "12abc", ""}});
    EXPECT_EQ(Get("07-01").counter, INT_MAX);
    EXPECT_EQ(Get("08-02").counter, 0);

    // Clearing takes away what belongs to the player, the unlocks and the counters, and leaves
    // what comes from the table, such as a family's target.
    manager->CleanAchievements();
    for (const Achievement& a : manager->achievements) EXPECT_FALSE(a.unlocked) << a.ID;
    EXPECT_EQ(Get("07-01").counter, 0);
    EXPECT_EQ(Family("Seeker").targetCounter, 3) << "the family keeps its target";
}

}  // namespace
}  // namespace kyx::test
