// The profile screen: the backend's profile answer, the statistics panels' order and the default
// background, the search that never asks for the computer, and the tabs.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/ProfileSection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::testing {
namespace {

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
        for (const char* name : {"Alphaguard", "Razorcorp", "Dawnlight", "Shadowcell"}) {
            GameObject* panel = GameObject::Create(name);
            panel->SetParent(stats);
            section->statsPanel[static_cast<size_t>(panel->SiblingIndex())] = panel;
        }
        section->backgroundImage = UIFactory::CreateImage(canvas, "Background", Color::White(), {});
        ProfileSection::pictureOf = [this](const std::string& name) {
            asked.push_back(name);
            return std::make_shared<Sprite>();
        };
    }
    void TearDown() override {
        ProfileSection::pictureOf = nullptr;
        MenuTest::TearDown();
    }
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
    const Case cases[] = {
        {10, 3, 7, 0, {"Alphaguard", "Dawnlight", "Razorcorp", "Shadowcell"}, "01-04"},
        {0, 0, 0, 0, {"Alphaguard", "Razorcorp", "Dawnlight", "Shadowcell"}, "01-04"},
        {0, 5, 5, 0, {"Razorcorp", "Dawnlight", "Alphaguard", "Shadowcell"}, "02-05"},
        {1, 2, 3, 4, {"Shadowcell", "Dawnlight", "Razorcorp", "Alphaguard"}, "03-02"},
    };
    for (const Case& c : cases) {
        KyxProfile p;
        // Spread over the counters a panel adds up: wins, losses and ties of both modes.
        p.win[1][0] = c.alpha;
        p.lose[0][1] = c.razor;
        p.tie[1][3] = c.dawn;
        p.win[0][2] = c.shadow;
        section->loadedProfile = p;
        // From the panels' own order: tied panels keep the order they had.
        for (int i = 0; i < 4; ++i) section->statsPanel[static_cast<size_t>(i)]->SetSiblingIndex(i);
        asked.clear();
        section->SetDefaultBackground();
        EXPECT_EQ(PanelOrder(), c.order) << c.alpha << c.razor << c.dawn << c.shadow;
        EXPECT_EQ(asked, std::vector<std::string>{c.picture});
        EXPECT_TRUE(section->backgroundImage->gameObject().activeSelf());
    }
    section->loadedProfile->selected_bg = "2";
    asked.clear();
    section->SetCustomBackground();
    EXPECT_EQ(asked, std::vector<std::string>{"2"});
}

TEST_F(Profile, SearchingTheComputerAsksNothingAndShowsTheFailedLoad) {
    section->achievementsButton = GameObject::Create("Achievements");
    section->achievementsButton->SetActive(false);
    KyxProfile own;
    own.username = "Ann";
    section->loadedProfile = own;
    section->SearchProfile("MaChInE");
    EXPECT_TRUE(section->Settled()) << "no request";
    auto shown = KyxAlertManager::Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(section->achievementsButton->activeSelf()) << "the held profile is the player's own";
    EXPECT_TRUE(section->backgroundImage->gameObject().activeSelf());
}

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

}  // namespace
}  // namespace kyx::testing
