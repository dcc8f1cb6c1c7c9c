// Hostile and broken backend answers against the whole client: every list a screen builds tiles
// for is kept to what its screen shows, with one log line for the rest, and a load that fails is
// told in words that say what happened. The client logs in through the stand-in server; the
// hostile answers come from a stub backend on 127.0.0.1 that the test points the client at.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/account/DataBaseManager.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/MatchHistorySection.h"
#include "src/community/MissionsManager.h"
#include "src/community/NewsSection.h"
#include "src/community/NotificationManager.h"
#include "src/community/ProfileSection.h"
#include "src/menus/StoreController.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/recording/MatchRecorder.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/integration/social/MenuClient.h"
#include "tests/integration/support/StubBackend.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

// The peak resident size of this process so far, in megabytes.
long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

class ServerTrustClient : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("client-trust-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
        ASSERT_TRUE(stub.Start());
        ann = std::make_unique<MenuClient>(server, folder / "ann");
        ASSERT_TRUE(ann->Register(server, "Ann"));
        // Made before the login, as the app does, so the login's loads reach them.
        friends = FriendPanelView::Create();
        NotificationManager::Create();
    }
    void TearDown() override {
        ann.reset();
        std::filesystem::remove_all(folder);
    }

    // The login screen's login as Ann; the backend answers from the stub once the account answer
    // is in (the socket stays the stand-in server's), so every load of the login is the stub's.
    void LogInWithTheStubsLists() {
        ASSERT_NE(DataBaseManager::instance, nullptr);
        DataBaseManager::instance->SetInputFieldText("Username", "Ann");
        DataBaseManager::instance->SetInputFieldText("Password", "pw1234");
        DataBaseManager::instance->Login();
        ASSERT_TRUE(ann->Until([&] { return ann->hub->localPlayer.playerName == "Ann"; }));
        ann->link->databaseURL = stub.base();
    }
    // What the rest of a login needs of the stub: statistics and no decks.
    void AnswerTheMenusOtherLoads() {
        stub.Answer("match_stats/", "[{}]");
        stub.Answer("gamedecks/", "[]");
    }
    // The texts of the dialogs that are open.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> texts;
        for (KyxDefaultAlert* dialog : KyxAlertManager::Shown())
            if (!dialog->closing()) texts.push_back(dialog->DescriptionShown());
        return texts;
    }
    static void CloseDialogs() {
        for (KyxDefaultAlert* dialog : KyxAlertManager::Shown()) dialog->Close(true);
    }
    void ShortTimeouts() {
        NetPolicy policy = ann->net.policy();
        policy.totalTimeoutSeconds = 2;  // the stalled answers
        ann->net.SetPolicy(policy);
    }

    DevServer server;
    StubBackend stub;
    std::filesystem::path folder;
    std::unique_ptr<MenuClient> ann;
    FriendListManager* friends = nullptr;
};

// ---- Lists kept to their screens

TEST_F(ServerTrustClient, AShopOfAHundredThousandOffersShowsARowOfEachKindAndLogsOneLine) {
    ASSERT_TRUE(ann->LogIn("Ann"));
    std::string offers =
        ManyOf(R"({"code":"CARBON_{i}","description":"1 CARBON PACK ","quantity":1,"bonus":0,"cost_dna":1,)"
               R"("cost_credits":0})",
               50000);
    offers.back() = ',';
    offers +=
        ManyOf(R"({"code":"CREDITS_{i}","description":"{i} CREDITS","quantity":5,"bonus":0,"cost_dna":1,)"
               R"("cost_credits":0})",
               50000)
            .substr(1);
    stub.Answer("packs", offers);
    ann->link->databaseURL = stub.base();
    const long before = PeakMegabytes();
    LogCapture log;
    auto* menu = ann->engine.FindObjectOfType<UIManagerMainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->ChangeState(2);
    StoreController* store = nullptr;
    ASSERT_TRUE(ann->Until([&] {
        store = ann->engine.FindObjectOfType<StoreController>();
        return store && stub.Requests("packs") == 1 && !store->Loading();
    }));
    int packs = 0, credits = 0;
    for (ShopNormalPanel* tile : store->shopPanels)
        ++(tile->shopElementType == ShopElementType::Packs ? packs : credits);
    EXPECT_EQ(packs, StoreController::kTilesPerKind);
    EXPECT_EQ(credits, StoreController::kTilesPerKind);
    EXPECT_EQ(log.CountContaining("offers beyond the"), 1u);
    EXPECT_LT(log.lines.size(), 20u) << "no line per offer";
    EXPECT_LT(PeakMegabytes() - before, 512) << "megabytes for the answer";
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(ServerTrustClient, TenThousandNewsMakeThreeSmallTilesAndAskForTheirPicturesOnly) {
    ASSERT_TRUE(ann->LogIn("Ann"));
    stub.Answer("news", ManyOf(R"({"title":"News {i}","image_url":")" + stub.base() +
                                   R"(img/{i}.png","link":"https://example.test/{i}","featured":false})",
                               10000));
    NewsSection* news = nullptr;
    ASSERT_TRUE(ann->Until([&] {
        news = ann->engine.FindObjectOfType<NewsSection>();
        return news && news->shown;
    })) << "the stand-in server's news first";
    ann->link->databaseURL = stub.base();
    LogCapture log;
    news->shown = false;
    news->LoadElements();
    ASSERT_TRUE(ann->Until([&] { return news->shown && stub.Requests("img/") == 3; }));
    EXPECT_EQ(news->subSections.size(), NewsSection::kSmallTiles);
    EXPECT_EQ(log.CountContaining("News: 10000 entries in the answer, the first 3 shown"), 1u);
    // The pictures asked for are the tiles' own, once each.
    ann->engine.RunFrames(30);
    EXPECT_EQ(stub.Requests("img/"), 3);
}

TEST_F(ServerTrustClient, AHundredThousandFriendRequestsAndTwoThousandFriendsAtLoginListWhatThePanelHolds) {
    stub.Answer(
        "get_pending_invitations/",
        ManyOf(R"({"id":"{i}","username_a":"Ann","username_b":"Asker{i}","start_date":"","status":"0",)"
               R"("last_update":""})",
               100000));
    stub.Answer("get_all_friends/", ManyOf(R"({"username":"Friend{i}","selected_avatar":"1"})", 2000));
    AnswerTheMenusOtherLoads();
    LogCapture log;
    LogInWithTheStubsLists();
    ASSERT_TRUE(ann->Until([&] { return ann->engine.activeSceneName() == "MainMenuNew"; }));
    ASSERT_EQ(friends->list.requests().size(), kListedFriendRequests);
    EXPECT_EQ(friends->list.requests().front(), "Asker0");
    EXPECT_EQ(log.CountContaining("Friend requests: 100000 entries in the answer, the first 100 shown"), 1u);
    // The friends' presence is asked of the first ones only, and each gets its row.
    EXPECT_EQ(ann->hub->friendList.size(), kListedFriends);
    ASSERT_TRUE(ann->Until([&] { return friends->list.rows().size() == kListedFriends; }));
    EXPECT_EQ(log.CountContaining("Friends: 2000 entries in the answer, the first 200 shown"), 1u);
    // A request pushed over the socket beyond the bound makes no row and one line only.
    friends->AddFriendRequestPanel("Late1");
    friends->AddFriendRequestPanel("Late2");
    EXPECT_EQ(friends->list.requests().size(), kListedFriendRequests);
    EXPECT_EQ(log.CountContaining("Friend requests: the panel lists 100"), 1u);
}

TEST_F(ServerTrustClient, AShopListThatCannotBeLoadedSaysWhatHappened) {
    ASSERT_TRUE(ann->LogIn("Ann"));
    ann->link->databaseURL = stub.base();
    ShortTimeouts();
    auto* menu = ann->engine.FindObjectOfType<UIManagerMainMenu>();
    ASSERT_NE(menu, nullptr);
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool stall;
        const char* said;
    } cases[] = {
        {"empty", "", 200, false, "The server's answer could not be read."},
        {"not a list", "<html>busy</html>", 200, false, "The server's answer could not be read."},
        {"refused", "error", 500, false, "The server refused the request."},
        {"never answered", "", 0, true, "The server took too long to answer."},
    };
    int asked = 0;
    StoreController* store = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stall)
            stub.Stall("packs");
        else
            stub.Answer("packs", c.body, c.status);
        // The shop loads its offers each time it is shown again.
        if (store) {
            menu->ChangeState(0);
            ASSERT_TRUE(ann->Until([&] { return !store->gameObject().activeInHierarchy(); }));
        }
        menu->ChangeState(2);
        ++asked;
        ASSERT_TRUE(ann->Until([&] {
            store = ann->engine.FindObjectOfType<StoreController>();
            return store && stub.Requests("packs") == asked && !store->Loading();
        }));
        EXPECT_EQ(Dialogs(),
                  std::vector<std::string>{std::string("The shop's offers could not be loaded. ") + c.said});
        EXPECT_TRUE(store->shopPanels.empty());
        CloseDialogs();
    }
}

// The lists told in a toast: each failure names its list and what went wrong.
TEST_F(ServerTrustClient, NewsMissionsAndAnnouncementsThatCannotBeLoadedSayWhichAndWhy) {
    ASSERT_TRUE(ann->LogIn("Ann"));
    NewsSection* news = nullptr;
    ASSERT_TRUE(ann->Until([&] {
        news = ann->engine.FindObjectOfType<NewsSection>();
        return news && news->shown;
    })) << "the stand-in server's news first";
    // The app's missions panel, as far as a failed load reaches it.
    auto* missions = GameObject::Create("Missions")->AddComponent<MissionsManager>();
    auto* announcements = ann->engine.FindObjectOfType<AnnouncementManager>();
    ASSERT_NE(announcements, nullptr);
    ASSERT_NE(NotificationManager::instance, nullptr);
    stub.Answer("news", "<html>busy</html>");
    stub.Answer("misions/assigned/", "error", 500);
    stub.Stall("announcement");
    ann->link->databaseURL = stub.base();
    ShortTimeouts();
    news->LoadElements();
    missions->LoadMissions();
    announcements->GetAnnouncements();
    // Toasts leave the queue once shown: every text queued meanwhile is collected.
    std::set<std::string> told;
    const std::set<std::string> expected{
        "The news could not be loaded. The server's answer could not be read.",
        "Your missions could not be loaded. The server refused the request.",
        "The announcements could not be loaded. The server took too long to answer."};
    ASSERT_TRUE(ann->Until([&] {
        const auto& queue = NotificationManager::instance->messages;
        for (const KyXMessage& m : queue) told.insert(m.messageString);
        return told.size() >= expected.size();
    })) << told.size()
        << " toasts";
    EXPECT_EQ(told, expected);
}

// ---- Texts that say what happened

TEST_F(ServerTrustClient, AnUnreadableFriendListAtLoginEndsTheLoginInItsOwnWords) {
    stub.Answer("get_all_friends/", "{\"friends\": \"not a list\"}");
    stub.Answer("get_pending_invitations/", "[]");
    AnswerTheMenusOtherLoads();
    LogInWithTheStubsLists();
    ASSERT_TRUE(ann->Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(),
              std::vector<std::string>{"Your friend list could not be loaded. The server's answer could "
                                       "not be read. Please log in again."});
    EXPECT_EQ(ann->engine.activeSceneName(), "Login");
    EXPECT_TRUE(ann->hub->localPlayer.playerName.empty()) << "logged out";
    // The watchdog has nothing more to say.
    ann->engine.RunFor(31);
    EXPECT_EQ(Dialogs().size(), 1u);
}

TEST_F(ServerTrustClient, ARecordDownloadThatTimesOutSaysSo) {
    ASSERT_TRUE(ann->LogIn("Ann"));
    GameObject* records = GameObject::Create("MatchRecorder");
    GameObject::DontDestroyOnLoad(records);
    records->AddComponent<MatchRecorder>();
    auto* history = GameObject::Create("History")->AddComponent<MatchHistorySection>();
    stub.Answer(
        "gamesrecords/get_records/",
        R"([{"id":7,"record_name":"AnnvsBob_3_12_2021_10_5_0","first_player":"Ann","second_player":"Bob",)"
        R"("record_version":100,"game_time":612}])");
    stub.Stall("gamesrecords/gamemovements/");
    ann->link->databaseURL = stub.base();
    ShortTimeouts();
    ProfileSection::loadedProfileUserName = "Ann";
    history->LoadMatchHistoryData();
    ASSERT_TRUE(ann->Until([&] { return history->entries.size() == 1; }));
    history->LoadMatchOverview(0);
    ASSERT_TRUE(ann->Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(),
              std::vector<std::string>{
                  "The match record could not be downloaded. The server took too long to answer."});
}

TEST_F(ServerTrustClient, ALoginAnswerWithAMegabyteUserNameEndsInADialog) {
    stub.Answer("login", R"([{"id":1,"username":")" + std::string(1 << 20, 'A') +
                             R"(","token":"t0ken-secret","selected_avatar":0,"mmr":1000,"level":1}])");
    ann->link->databaseURL = stub.base();
    LogCapture log;
    ASSERT_NE(DataBaseManager::instance, nullptr);
    DataBaseManager::instance->SetInputFieldText("Username", "Ann");
    DataBaseManager::instance->SetInputFieldText("Password", "pw1234");
    DataBaseManager::instance->Login();
    ASSERT_TRUE(ann->Until([&] { return !Dialogs().empty(); }));
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"The server's answer could not be read."});
    EXPECT_TRUE(ann->hub->localPlayer.playerName.empty());
    EXPECT_FALSE(ann->link->manager && ann->link->manager->connected()) << "no socket for that name";
    EXPECT_TRUE(log.Contains("is not a player's name"));
}

}  // namespace
}  // namespace kyx::test
