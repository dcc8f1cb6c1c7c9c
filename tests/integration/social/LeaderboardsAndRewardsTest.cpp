// The main menu's boards through the real stand-in server, two whole headless clients: Ann picks
// an avatar and Bob's friend row shows it; Ann's background purchase is refused until the server
// has credited her reward, then bought and set; her three pending rewards open three dialogs in
// turn, each marked awarded once; with 10,000 seeded accounts the ranked board shows the right
// tier separators; a news item with a link that is not a web address is not a link.
//
// This process is Ann; a forked child is Bob. They meet only through the server, and through two
// pipes that say when Bob may start and what he saw.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "src/menus/mainmenu/MainMenuScene.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Graphic.h"
#include "src/community/AvatarManager.h"
#include "src/community/Leaderboard.h"
#include "src/community/NewsSection.h"
#include "src/community/ProfileBackgroundSelector.h"
#include "src/community/ProfileSection.h"
#include "src/community/RewardsManager.h"
#include "src/menus/OpenURL.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/content/LoadImageFromWeb.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/MenuClient.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {
namespace {

bool Post(Client& c, const std::string& url, const std::string& json) {
    auto r = WebRequest::PostRaw(url, json, "application/json");
    r->Send();
    return c.Until([&] { return r->isDone(); }) && r->succeeded();
}

std::string Get(Client& c, const std::string& url) {
    auto r = WebRequest::Get(url);
    r->Send();
    return c.Until([&] { return r->isDone(); }) && r->succeeded() ? r->text() : "error " + r->error();
}

std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    if (!ann.AwaitWord()) return "no start";
    MenuClient bob(server, folder);
    if (!bob.LogIn("Bob")) return "Bob never reached the main menu";
    if (!bob.Until([&] { return bob.screens.Saw("Ann listed online"); }))
        return "Bob does not see Ann online";
    ann.Tell("menu");
    if (!bob.Until([&] { return bob.screens.Saw("Ann avatar 3"); }))
        return "Ann's avatar never reached Bob's row";
    ann.Tell("avatar 3");
    return "";
}

class LeaderboardsAndRewards : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("boards-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    DevServer server;
    std::filesystem::path folder;
};

TEST_F(LeaderboardsAndRewards, AvatarBackgroundRewardsBoardAndNewsThroughTheServer) {
    PeerProcess bob([&](PeerProcess::Parent& ann) { return PlayBob(server, folder / "bob", ann); });
    ASSERT_TRUE(bob.started());

    MenuClient ann(server, folder / "ann");
    const std::string api = server.apiBase();
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.Register(server, "Bob"));
    ASSERT_TRUE(Post(ann, api + "test/seed/friends", R"(["Ann", "Bob"])"));
    ASSERT_TRUE(Post(ann, api + "test/seed/accounts", R"({"count": 10000, "topMmr": 3990, "mmrStep": 10})"));
    ASSERT_TRUE(Post(ann, api + "test/seed/rewards/Ann",
                     R"([{"title": "Credits", "description": "d", "type": "CREDIT", "code": "300"},
                         {"title": "Packs", "description": "d", "type": "CARBON", "code": "2"},
                         {"title": "Dna", "description": "d", "type": "DNA", "code": "5"}])"));
    const nlohmann::json items =
        nlohmann::json::array({{{"title", "Featured"},
                                {"link", "https://example.test/a"},
                                {"featured", true},
                                {"image_url", server.origin() + "/apikyx/public/api/test/image.png"}},
                               {{"title", "Sneaky"}, {"link", "javascript:alert(1)"}, {"image_url", ""}}});
    ASSERT_TRUE(Post(ann, api + "test/seed/news", items.dump()));

    ASSERT_TRUE(ann.LogIn("Ann"));

    // ---- Three rewards, one dialog at a time, each marked once when closed.
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ann.Until([&] {
            auto shown = KyxAlertManager::Shown();
            return shown.size() == 1 && shown[0]->gameObject().GetComponent<AlertGenericReward>();
        })) << "reward dialog "
            << i;
        titles.push_back(KyxAlertManager::Shown()[0]->TitleShown());
        KyxAlertManager::Shown()[0]->Close(true);
        ASSERT_TRUE(ann.Until([&] { return KyxAlertManager::Shown().empty() || i < 2; }));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Credits", "Packs", "Dna"}));
    ASSERT_TRUE(ann.Until([&] { return Get(ann, api + "pending_rewards/Ann") == "[]"; }))
        << "all marked awarded";
    EXPECT_TRUE(KyxAlertManager::Shown().empty());

    // ---- News: the featured picture loads; the item with a non-web link is no link.
    auto* news = ann.engine.FindObjectOfType<NewsSection>();
    ASSERT_NE(news, nullptr);
    ASSERT_TRUE(ann.Until([&] { return news->shown && news->mainSectionImage->imageLoaded; }));
    EXPECT_EQ(news->mainSectionButton->UrlToOpen, "https://example.test/a");
    ASSERT_EQ(news->subSections.size(), 1u);
    EXPECT_EQ(news->subSections[0]->text->text, "Sneaky");
    EXPECT_EQ(news->subSections[0]->button->UrlToOpen, "");

    // ---- The ranked board over 10,000 accounts: each tier's bar right before its first row.
    auto* board = ann.engine.FindObjectOfType<Leaderboard>();
    ASSERT_NE(board, nullptr);
    board->OpenLeaderboard(true);
    ASSERT_TRUE(ann.Until([&] { return !board->Loading(); }));
    ASSERT_TRUE(board->panels[99]->gameObject().activeSelf());
    std::string previous;
    int tiers = 0;
    for (LeaderboardPanel* row : board->panels) {
        const int mmr = std::stoi(row->txtMmr->text);
        const std::string tier = PlayerData::GetRankString(mmr);
        if (tier != previous) {
            GameObject* bar = board->SeparatorOf(tier);
            EXPECT_TRUE(bar->activeSelf()) << tier;
            EXPECT_EQ(bar->SiblingIndex(), row->gameObject().SiblingIndex() - 1) << tier;
            previous = tier;
            ++tiers;
        }
    }
    // Ratings 3990 down by 10, of accounts from level 10: grand master down into gold.
    EXPECT_GE(tiers, 4);
    EXPECT_FALSE(board->bronzeSeparator->activeSelf()) << "no row reaches bronze";
    EXPECT_EQ(board->panels[0]->txtPosition->text, "1");
    // A row opens that player's profile over the board; the first close hides only the profile.
    const std::string top = board->panels[0]->txtName->text;
    board->panels[0]->OpenProfile();
    ASSERT_TRUE(ann.Until([&] { return board->profile->Settled() && board->profile->loadedProfile; }));
    EXPECT_EQ(board->profile->loadedProfile->username, top);
    EXPECT_FALSE(board->profile->changeProfilePicButton->activeSelf()) << "another player's profile";
    board->CloseLeaderboard();
    EXPECT_TRUE(board->screen->activeSelf());
    board->CloseLeaderboard();

    // ---- Bob comes online; Ann's avatar reaches his friend row.
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "menu");
    auto* menu = ann.engine.FindObjectOfType<UIManagerMainMenu>();
    // Her own profile, from the top bar: its avatar and background controls are hers.
    GameObject::Find("ProfileButton")->GetComponent<Button>()->Press();
    auto* shown = menu->panels[3]->GetComponent<ProfileSection>();
    ASSERT_TRUE(ann.Until([&] { return shown->Settled() && shown->loadedProfile; }));
    GameObject::Find("AvatarButton")->GetComponent<Button>()->Press();
    AvatarManager* picker = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        return (picker = ann.engine.FindObjectOfType<AvatarManager>()) && !picker->avatarsItems.empty();
    }));
    picker->avatarsItems[3]->SelectThisItem();
    picker->ConfirmSelection();  // hers once the server took it
    EXPECT_TRUE(ann.Until([&] { return ann.hub->localPlayer.playerAvatar == 3; }));
    EXPECT_EQ(bob.ReadLine(), "avatar 3");

    // ---- A background: refused by the server beyond its funds, bought at its price, then set.
    ProfileBackgroundSelector* bg = OpenProfileBackground::Open();
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(ann.Until([&] { return !bg->items.empty(); }));
    auto item = [&](const std::string& number) {
        for (auto* i : bg->items)
            if (i->background->bg_number == number) return i;
        return static_cast<ProfileBackgroundItem*>(nullptr);
    };
    auto buy = [&](ProfileBackgroundItem* target) {
        target->SetSelected();
        ASSERT_TRUE(ann.Until([&] { return KyxAlertManager::Shown().size() == 2; }))
            << "the purchase confirmation";
        // The confirmation starts the purchase at once; waiting for it to be seen under way could
        // miss it when the answer comes within one frame.
        KyxAlertManager::Shown().back()->Close(true);
        ASSERT_TRUE(ann.Until([&] { return !target->Buying(); }));
    };
    ProfileBackgroundItem* reactor = item("3");    // 600 credits; the server holds the reward's 300
    ProfileBackgroundItem* nightCity = item("1");  // 300 credits
    ASSERT_TRUE(reactor && nightCity);
    ann.hub->localPlayer.common_currency = 600;  // the client's count: the server decides
    buy(reactor);
    EXPECT_FALSE(reactor->background->unlocked);
    EXPECT_EQ(ann.hub->localPlayer.common_currency, 600);
    EXPECT_EQ(Get(ann, api + "bg/unlocked_backgrounds/Ann"), "[]");

    ann.hub->localPlayer.common_currency = 300;
    buy(nightCity);
    EXPECT_TRUE(nightCity->background->unlocked);
    EXPECT_EQ(ann.hub->localPlayer.common_currency, 0);
    EXPECT_EQ(bg->selectedBackground, "1") << "the bought background is chosen";
    bg->SaveBackground();
    // The profile screen that shows her own profile follows the save.
    ASSERT_TRUE(ann.Until([&] { return !bg->Saving(); }));
    EXPECT_EQ(shown->loadedProfile->selected_bg, "1");
    EXPECT_NE(Get(ann, api + "bg/unlocked_backgrounds/Ann").find("\"bg_number\":\"1\""), std::string::npos);

    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
