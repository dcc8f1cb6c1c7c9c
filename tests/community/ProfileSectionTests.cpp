// The profile screen: the backend's profile answer, the statistics panels' order and the default
// background, the search that never asks for the computer, and the tabs.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileScreen.h"
#include "src/community/ProfileSection.h"
#include "src/community/StatsTooltip.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// Fixture around a bare section: only the four statistics panels and the background image are
// wired up, so a test that touches another field, such as the achievements button or the tab
// panels, has to fill it first.
class Profile : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        section = canvas->AddComponent<ProfileSection>();
        GameObject* stats = GameObject::Create("Stats");
        stats->SetParent(canvas);
        // The names stand in screen order, which is not the order of the faction numbers:
        // Dawnlight is third here but has number 3 in the counters, and Shadowcell is fourth but
        // has number 2. The cases below depend on that difference.
        for (const char* name : {"Alphaguard", "Razorcorp", "Dawnlight", "Shadowcell"}) {
            GameObject* panel = GameObject::Create(name);
            panel->SetParent(stats);
            // A panel's slot is its sibling index just after it was attached, so array and
            // hierarchy start out in the same order. This holds as long as the parent has no other
            // children.
            section->statsPanel[static_cast<size_t>(panel->SiblingIndex())] = panel;
        }
        section->backgroundImage = UIFactory::CreateImage(canvas, "Background", Color::White(), {});
        // Replaces the picture lookup with a recorder: the name asked for is kept and an empty
        // sprite is handed back, so a test can check which picture was wanted without needing any
        // image.
        ProfileSection::pictureOf = [this](const std::string& name) {
            asked.push_back(name);
            return std::make_shared<Sprite>();
        };
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture's pointer, so it has to go before
        // the fixture does; otherwise a later test could call into a dead object.
        ProfileSection::pictureOf = nullptr;
        MenuTest::TearDown();
    }
    // Reads the order from the parent's children and not from the array, because sorting moves the
    // siblings while the array keeps its slots. The reset in the sorting test relies on those
    // fixed slots to restore the starting order.
    std::vector<std::string> PanelOrder() const {
        std::vector<std::string> names;
        for (const auto& child : section->statsPanel[0]->parent()->children()) names.push_back(child->name);
        return names;
    }
    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
    ProfileSection* section = nullptr;
    std::vector<std::string> asked;
};

TEST_F(Profile, TheAnswerMapsByNameAndAnythingElseIsNoProfile) {
    // The answer is an array with one object in it. Its keys spell out result, mode and faction,
    // and veravudare is the answer's word for faction 0, which the panels call Alphaguard. The
    // background is text while the avatar is a number.
    auto profile = ProfileFromAnswer(
        R"([{"username":"Zoë","level":7,"mmr":1300,"experience":40,"selected_avatar":3,"selected_bg":"2",
             "win_ranked_veravudare":1,"tie_casual_dawnlight":2,"lose_ranked_shadowcell":3,"win_casual_razorcorp":4}])");
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->username, "Zoë");
    EXPECT_EQ(profile->selected_bg, "2");
    EXPECT_EQ(profile->selected_avatar, 3);
    // [mode 0 casual, 1 ranked][faction number]
    EXPECT_EQ(profile->win[1][0], 1);
    EXPECT_EQ(profile->tie[0][3], 2);
    EXPECT_EQ(profile->lose[1][2], 3);
    EXPECT_EQ(profile->win[0][1], 4);
    // One sample for each way to fail: a field of the wrong type, an empty array, an object
    // outside an array, an array without an object, text that is not JSON, and no text. Each has
    // to give an empty result and neither an exception nor a half-filled profile.
    for (const char* bad :
         {R"([{"username":"A","level":"seven"}])", "[]", R"({"username":"A"})", "[1]", "oops", ""})
        EXPECT_FALSE(ProfileFromAnswer(bad)) << bad;
}

TEST_F(Profile, PanelsGoInOrderOfGamesAndTheMostPlayedGivesTheDefaultBackground) {
    struct Case {
        int alpha, razor, dawn, shadow;
        std::vector<std::string> order;
        const char* picture;
    };
    // In the third row Razorcorp and Dawnlight tie at 5; Razorcorp stood first, stays first and so
    // decides the picture, 02-05. With no games at all nothing moves, and Alphaguard gives 01-04
    // just as if it had been played most.
    const Case cases[] = {
        {10, 3, 7, 0, {"Alphaguard", "Dawnlight", "Razorcorp", "Shadowcell"}, "01-04"},
        {0, 0, 0, 0, {"Alphaguard", "Razorcorp", "Dawnlight", "Shadowcell"}, "01-04"},
        {0, 5, 5, 0, {"Razorcorp", "Dawnlight", "Alphaguard", "Shadowcell"}, "02-05"},
        {1, 2, 3, 4, {"Shadowcell", "Dawnlight", "Razorcorp", "Alphaguard"}, "03-02"},
    };
    for (const Case& c : cases) {
        // A new profile each round, so that counts from the previous row cannot add to this one.
        KyxProfile p;
        // Spread over the counters a panel adds up: wins, losses and ties of both modes.
        p.win[1][0] = c.alpha;
        p.lose[0][1] = c.razor;
        // Dawnlight's games go to index 3 and Shadowcell's to index 2. Swapping them to match the
        // panel order would break the first and last rows.
        p.tie[1][3] = c.dawn;
        p.win[0][2] = c.shadow;
        section->loadedProfile = p;
        // From the panels' own order: tied panels keep the order they had.
        for (int i = 0; i < 4; ++i) section->statsPanel[static_cast<size_t>(i)]->SetSiblingIndex(i);
        asked.clear();
        // One call does both jobs: it reorders the panels and then asks for the picture of the one
        // that ended up first.
        section->SetDefaultBackground();
        EXPECT_EQ(PanelOrder(), c.order) << c.alpha << c.razor << c.dawn << c.shadow;
        // Compares the whole list, so a second request in the same call would fail as well as a
        // wrong name.
        EXPECT_EQ(asked, std::vector<std::string>{c.picture});
        EXPECT_TRUE(section->backgroundImage->gameObject().activeSelf());
    }
    // The profile of the last round is still loaded. With a background chosen, the stored text
    // itself is the picture name, and the most played faction no longer matters.
    section->loadedProfile->selected_bg = "2";
    asked.clear();
    section->SetCustomBackground();
    EXPECT_EQ(asked, std::vector<std::string>{"2"});
}

// After another account's session, the own profile names this account for its history at once,
// whatever its answer brings and whenever it comes.
TEST_F(Profile, TheOwnProfileNamesTheLoggedInAccountAtOnce) {
    // The name is static and outlives any one section, which is how a value from an earlier
    // session can still be there.
    ProfileSection::loadedProfileUserName = "Bob";
    // No frame runs between this call and the check, so the name must be set inside the call and
    // not when the answer arrives.
    section->LoadLocalProfile();
    EXPECT_EQ(ProfileSection::loadedProfileUserName, "Ann");
}

TEST_F(Profile, SearchingTheComputerAsksNothingAndShowsTheFailedLoad) {
    section->achievementsButton = GameObject::Create("Achievements");
    // Hidden at first, so that finding it active later proves the search switched it on.
    section->achievementsButton->SetActive(false);
    KyxProfile own;
    own.username = "Ann";
    // A profile is already held when the search fails. It stays the one on screen, and because its
    // name equals the local player's, the achievements button belongs to it.
    section->loadedProfile = own;
    // The mixed capitals check that the computer's name is recognised whatever its case.
    section->SearchProfile("MaChInE");
    EXPECT_TRUE(section->Settled()) << "no request";
    auto shown = KyxAlertManager::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(section->achievementsButton->activeSelf()) << "the held profile is the player's own";
    EXPECT_TRUE(section->backgroundImage->gameObject().activeSelf());
}

// Two panels make 0 and 1 the real tabs. The upper limit is the count itself, so 7 becomes 2, a
// state in which no panel is selected, and -3 becomes 0.
TEST_F(Profile, TabsAreClampedAndTheCountSelectsNone) {
    for (const char* name : {"Main", "Stats"}) {
        GameObject* panel = GameObject::Create(name);
        panel->SetParent(canvas);
        section->panels.push_back(panel);
    }
    section->ChangeState(7);
    EXPECT_EQ(section->state, 2);
    section->ChangeState(-3);
    EXPECT_EQ(section->state, 0);
    EXPECT_TRUE(section->panels[0]->activeSelf());
}

TEST_F(Profile, TheBackgroundDimsOnOtherTabsAndLeavesTheLoadsColourOnceAtItsBound) {
    for (const char* name : {"Main", "Totals"}) {
        GameObject* panel = GameObject::Create(name);
        panel->SetParent(canvas);
        section->panels.push_back(panel);
    }
    // Calls the fixed step directly, so the number of fading steps is exact and does not depend on
    // frame time.
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) section->FixedUpdate();
    };
    ticks(5);
    ExpectColor(section->backgroundImage->color, Color::White(), "above 0.8 on the profile tab: untouched");
    section->ChangeState(1);
    // Thirty steps are enough to reach the bound from either side; the size of a single step is
    // not pinned down here.
    ticks(30);
    EXPECT_FLOAT_EQ(section->backgroundColor, 0.2f);
    ExpectColor(section->backgroundImage->color, {0.2f, 0.2f, 0.2f, 1}, "dimmed");
    section->ChangeState(0);
    ticks(30);
    EXPECT_FLOAT_EQ(section->backgroundColor, 0.8f);
    // Black differs from the 0.8 grey of the bound, so a single further write by the fade would
    // show up in the next check.
    section->backgroundImage->color = {0, 0, 0, 1};  // as a load colours it
    ticks(5);
    ExpectColor(section->backgroundImage->color, {0, 0, 0, 1}, "at its bound nothing is written");
}

// The text is worked out from the profile alone, so this needs no scene and no fixture.
TEST(ProfileStatistics, TheTooltipSplitsAFactionsStatisticIntoCasualAndRanked) {
    KyxProfile p;
    // [mode 0 casual, 1 ranked][faction number: alphaguard 0, razorcorp 1, shadowcell 2, dawnlight 3]
    p.win[0][0] = 1, p.lose[0][0] = 2;  // casual: 1 win in 3
    p.win[1][0] = 2;                    // ranked: 2 of 2
    p.lose[0][1] = 4;                   // razorcorp: no wins
    p.tie[1][3] = 5;
    struct Case {
        Factions faction;
        const char* stat;
        const char* casual;
        const char* ranked;
    };
    // Alphaguard's casual win rate is 1 of 3, shown as 33%. Razorcorp has no ranked games, so its
    // ranked rate must come out as 0% without dividing by zero. A statistic with an unknown name
    // gives empty text.
    const Case cases[] = {
        {Factions::alphaguard, "winrate", "33%", "100%"}, {Factions::razorcorp, "winrate", "0%", "0%"},
        {Factions::alphaguard, "games", "3", "2"},        {Factions::alphaguard, "wins", "1", "2"},
        {Factions::alphaguard, "losses", "2", "0"},       {Factions::dawnlight, "ties", "0", "5"},
        {Factions::alphaguard, "streak", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatsTooltipText(p, c.faction, c.stat, false), c.casual) << c.stat;
        EXPECT_EQ(StatsTooltipText(p, c.faction, c.stat, true), c.ranked) << c.stat;
    }
}

// The whole screen as the main menu builds it, with a loaded profile.
class ProfileScreenTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        GameObject* root = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        RectTransform* area = UIFactory::Stretched(root, "Profile");
        area->SetOffsetMax({0, -90});
        section = BuildProfileScreen(&area->gameObject(), {});
        KyxProfile p;
        p.username = "Zoë";
        // The same counts for faction 0 as in the tooltip text test, which is why the tap below
        // expects 33% casual and 100% ranked.
        p.win[0][0] = 1, p.lose[0][0] = 2, p.win[1][0] = 2;
        section->loadedProfile = p;
        engine.RunFrames(1);  // drawn once: the layouts place the panels
    }
    GameObject* Stat(const std::string& faction, const std::string& stat) {
        return section->gameObject().FindChild("Stats_" + faction)->FindChild("Stat_" + stat);
    }
    // Collects the open tooltips. A destroyed one can still be listed among the children until a
    // frame has run, so those are skipped, as are children that are no tooltip.
    std::vector<StatsTooltip*> Tooltips() {
        std::vector<StatsTooltip*> shown;
        for (const auto& child : section->gameObject().FindChild("ProfileTooltips")->children())
            if (!child->destroyed())
                if (auto* tip = child->GetComponent<StatsTooltip>()) shown.push_back(tip);
        return shown;
    }
    static float CentreY(GameObject* o) {
        const Rect r = RectTransform::Of(o)->CanvasRect();
        return r.y + r.height / 2;
    }
    ProfileSection* section = nullptr;
};

TEST_F(ProfileScreenTest, ATapOpensTheTooltipBelowInTheFactionsColourAndTheNextPressClosesIt) {
    GameObject* winrate = Stat("veravudare", "winrate");
    Click(winrate);
    auto shown = Tooltips();
    ASSERT_EQ(shown.size(), 1u);
    StatsTooltip* tip = shown[0];
    EXPECT_EQ(tip->casualTXT->text, "33%");
    EXPECT_EQ(tip->rankedTXT->text, "100%");
    ExpectColor(tip->casualTXT->color, tip->alphaColor, "alphaguard's colour");
    // Canvas y grows upwards, so below means 65 less. The arrow sits 30 above the tooltip's
    // centre, on the side facing the statistic.
    EXPECT_NEAR(CentreY(&tip->gameObject()), CentreY(winrate) - 65, 0.01f) << "below the statistic";
    EXPECT_EQ(tip->arrow->anchoredPosition.y, 30);
    EXPECT_EQ(tip->arrow->transform().localScale.y, 1);
    engine.RunFrames(2);
    EXPECT_EQ(Tooltips().size(), 1u) << "stays until the next press";

    // The same statistic again: its press closes the first, its release opens a new one.
    Click(winrate);
    engine.RunFrames(1);
    EXPECT_EQ(Tooltips().size(), 1u);
    // A press anywhere else only closes it.
    Click(section->gameObject().FindChild("ProfileCard"));
    engine.RunFrames(1);
    EXPECT_TRUE(Tooltips().empty());
}

TEST_F(ProfileScreenTest, NearTheScreensBottomTheTooltipGoesAboveWithItsArrowTurned) {
    // Moves the statistics down so that the lowest row comes close to the screen's edge. The frame
    // after it lets the layout settle before positions are read.
    RectTransform::Of(section->gameObject().FindChild("FactionStats"))->anchoredPosition.y = -180;
    engine.RunFrames(1);
    GameObject* ties = Stat("shadowcell", "ties");
    // Guards the setup: 65 is the tooltip's distance and 30 the reach below its centre, so a row
    // centred at 90 would end at -5. If a layout change lifts the row, this fails first and
    // explains why the tooltip went below.
    ASSERT_LT(CentreY(ties) - 65 - 30, 0) << "below would leave the screen";
    Click(ties);
    auto shown = Tooltips();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(CentreY(&shown[0]->gameObject()), CentreY(ties) + 65, 0.01f);
    // Both the arrow's offset and its scale change sign, so it hangs from the lower edge and
    // points down at the statistic.
    EXPECT_EQ(shown[0]->arrow->anchoredPosition.y, -30);
    EXPECT_EQ(shown[0]->arrow->transform().localScale.y, -1);
    ExpectColor(shown[0]->casualTXT->color, shown[0]->shadowColor, "shadowcell's colour");
}

}  // namespace
}  // namespace kyx::test
