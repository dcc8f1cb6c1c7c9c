// The toast queue and banner, the count badge, the rating prompt's keys and timing, and the
// player-data text binders.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/KeyValueStore.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/GetDataToUI.h"
#include "src/community/NotificationManager.h"
#include "src/community/RequestRatingManager.h"
#include "src/services/DynamicGetDataToUI.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizedText.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// Exercises the community components directly over a small scene, with a PlayerData hub and a 1280
// by 720 canvas made anew for each test. Tests fill the hub, a profile or a component's fields,
// call the component, and read back texts, active flags, shown alerts or stored keys. Slides and
// holds are stepped through with engine ticks and seconds, so a check on a panel's place or
// lifetime depends on how far the test has run the engine before it.
class Community : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    }
    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
};

// The toast on show stays at the front of the queue until it is done, so its lifetime is measured
// by counting ticks while its text is at the front. The three texts differ because a change of
// front text is what ends each count.
TEST_F(Community, ToastsShowOneAtATimeEachHeldItsTicksOnceInPlace) {
    NotificationManager* toasts = NotificationManager::Create();
    toasts->RemoveCurrentNotification();  // nothing to remove
    for (const char* text : {"one", "two", "three"}) toasts->CreateMessage(text);
    for (const char* text : {"one", "two", "three"}) {
        // The value -1 means the panel has not arrived yet; the first tick at the target height
        // replaces it, and later ticks leave it alone.
        int ticks = 0, inPlace = -1;
        // The cap of 400 ticks ends the loop if a toast gets stuck, so the test fails instead of
        // hanging.
        while (!toasts->messages.empty() && toasts->messages.front().messageString == text && ticks < 400) {
            engine.RunTicks(1);
            ++ticks;
            if (inPlace < 0 && toasts->notificationPanel->anchoredPosition.y >= 15.8f) inPlace = ticks;
            // The tick just run may have taken this message off the queue, so the front is checked
            // again before the drawn text is compared.
            if (toasts->messages.size() && toasts->messages.front().messageString == text)
                EXPECT_EQ(toasts->notificationText->GetText()->text, text);
        }
        // Stops here if the panel never arrived, because the differences below would be measured
        // from -1.
        ASSERT_GT(inPlace, 0) << text;
        // Slid in, held 80 ticks from the first tick in place, then slid out.
        EXPECT_GE(ticks - inPlace, NotificationManager::kHoldTicks) << text;
        // The 20 extra ticks leave room for the slide out, during which the message is still
        // queued. With a hold of 80, a toast in place at tick 15 must leave the front between
        // ticks 95 and 115.
        EXPECT_LE(ticks - inPlace, NotificationManager::kHoldTicks + 20) << text;
    }
    EXPECT_FALSE(toasts->notificationObj->activeSelf());
    // The two runs of 20 ticks add up to 40, less than the hold of 80, so the queue can be empty
    // at the end only because of the removal call.
    toasts->CreateMessage("leaving early");
    engine.RunTicks(20);
    toasts->RemoveCurrentNotification();
    engine.RunTicks(20);
    EXPECT_TRUE(toasts->messages.empty());

    // Achievements use a panel and an object apart from the message queue. The panel is at rest
    // after one second and its object is off after four.
    toasts->ShowAchievementUnlocked("First blood", "Win a match", nullptr);
    engine.RunFor(1);
    EXPECT_FLOAT_EQ(toasts->achievementPanel->anchoredPosition.y, -25);
    engine.RunFor(3);
    EXPECT_FALSE(toasts->achievementsObj->activeSelf());
}

TEST_F(Community, TheBadgeHidesAtZero) {
    auto* badge = GameObject::Create("Badge")->AddComponent<NotificationCounterGeneric>();
    // The container is the badge's own object, so a count of zero switches off the very object
    // that carries the component.
    badge->container = &badge->gameObject();
    badge->txtCount = UIFactory::CreateText(canvas, "Count", "", 14, {});
    badge->ChangeNotificationCount(12);
    EXPECT_TRUE(badge->container->activeSelf());
    EXPECT_EQ(badge->txtCount->text, "12");
    badge->ChangeNotificationCount(0);
    EXPECT_FALSE(badge->container->activeSelf());
}

TEST_F(Community, TheRatingPromptAsksOnAndroidEverySixtyHoursUntilAccepted) {
    // The platform name is static and would leak into later tests, so it is put back at the end.
    // The checks in between are EXPECTs, which let a failing test still reach that line.
    const std::string saved = PlayerData::platformName;
    // A std::tm counts years from 1900 and months from 0, so this is 7 March 2026, 09:05:00.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    // The hours may run past 23; mktime carries them into days. For 59 hours, 9 + 59 = 68 becomes
    // 20:05 two days later. The -1 lets the library work out daylight saving for the new date.
    auto hoursLater = [&](int hours) {
        std::tm later = t;
        later.tm_hour += hours;
        later.tm_isdst = -1;
        std::mktime(&later);
        return later;
    };
    // A prompt is recognised by the list of shown alerts growing, which also makes the newest
    // prompt the last entry.
    auto prompts = [&](const std::tm& at) {
        size_t before = KyxAlertManager::Shown().size();
        RequestRatingManager::RequestRating(at);
        return KyxAlertManager::Shown().size() > before;
    };
    PlayerData::platformName = "linux";
    EXPECT_FALSE(prompts(t)) << "not on a computer";
    PlayerData::platformName = "android";
    EXPECT_TRUE(prompts(t));
    // The time is saved as unpadded numbers with the month counted from 1, so tm_mon 2 is stored
    // as 3.
    EXPECT_EQ(engine.store().GetString(RequestRatingManager::kLastRequest), "2026-3-7-9-5-0");
    EXPECT_FALSE(prompts(hoursLater(59)));
    // Also shows that the refused call at 59 hours left the saved time alone: measured from there,
    // only 2 hours would have passed.
    EXPECT_TRUE(prompts(hoursLater(61)));
    KyxAlertManager::Shown().back()->Close(true);  // yes
    EXPECT_EQ(engine.store().GetInt(RequestRatingManager::kAlreadyRated), 1);
    EXPECT_FALSE(prompts(hoursLater(200))) << "never again after a yes";
    // With the flag gone, the unreadable time is what decides the next call.
    engine.store().DeleteKey(RequestRatingManager::kAlreadyRated);
    engine.store().SetString(RequestRatingManager::kLastRequest, "garbage");
    EXPECT_TRUE(prompts(t)) << "an unreadable time counts as never asked";
    PlayerData::platformName = saved;
}

// Levels are taken in pairs on either side of a title change, 24 to 25 and 98 to 99, so a limit
// shifted by one fails. Colours are told apart by their red part.
TEST_F(Community, LevelTitlesAndTheirColours) {
    const struct {
        int level;
        const char* key;
        float red;
    } cases[] = {{24, "loc_txt_home_profiletlevel5", 0.78f},
                 {25, "loc_txt_home_profiletlevel6", 0.76f},
                 {98, "loc_txt_home_profiletlevel20", 0.5f},
                 {99, "loc_txt_home_profiletlevel21", 1}};
    for (auto& c : cases) {
        LevelTitle title = GetDataToUI::LevelTitleOf(c.level);
        EXPECT_EQ(title.key, c.key) << c.level;
        EXPECT_FLOAT_EQ(title.color.r, c.red) << c.level;
    }
}

TEST_F(Community, ProfileStatisticsAndRank) {
    KyxProfile p;
    p.win[1][0] = 2;
    p.lose[1][2] = 1;
    // Two wins in three games are 66.67 percent, cut down rather than rounded.
    EXPECT_EQ(GetDataToUI::StatisticText("winrate_ranked_overall", p), "66%");
    EXPECT_EQ(GetDataToUI::StatisticText("games_overall_veravudare", p), "2");
    EXPECT_EQ(GetDataToUI::StatisticText("winrate_casual_overall", p), "0%") << "no games at all";
    EXPECT_EQ(GetDataToUI::StatisticText("games_overall", p), "3");
    EXPECT_EQ(GetDataToUI::StatisticText("win_overall_overall", p), "") << "not one of the keys";
    EXPECT_EQ(GetDataToUI::StatisticText("games_ranked_overall", p), "");
    p.win[1][0] = 0;
    EXPECT_EQ(GetDataToUI::StatisticText("winrate_ranked_overall", p), "0%");
    // Counts near an int's limit add up wide.
    p.win[0][3] = INT_MAX;
    // INT_MAX wins and the one loss make 2147483648, one more than an int holds. The win rate
    // below is just short of 100 and must be cut to 99.
    EXPECT_EQ(GetDataToUI::StatisticText("games_overall", p), "2147483648");
    EXPECT_EQ(GetDataToUI::StatisticText("winrate_overall", p), "99%");
    p.win[0][3] = 0;

    auto bound = [&](const std::string& key) {
        Text* text = UIFactory::CreateText(canvas, key, "", 14, {});
        auto* binder = text->gameObject().AddComponent<GetDataToUI>();
        binder->dataToGet = key;
        return std::pair{text, binder};
    };
    auto [mmr, mmrBinder] = bound("ProfileMmr");
    p.mmr = 1450;
    // Nine losses and no wins keep the player one game short of a shown rating. The tie added next
    // counts as the tenth game and brings the number out.
    p.lose[1][2] = 9;  // 9 ranked games
    mmrBinder->UpdateProfile(p);
    EXPECT_EQ(mmr->text, Localized("loc_txt_profile_rank"));
    p.tie[1][3] = 1;  // 10
    mmrBinder->UpdateProfile(p);
    EXPECT_EQ(mmr->text, "1450");
}

TEST_F(Community, PlayerKeysOfTheBindersAndTheCounters) {
    hub->localPlayer.playerName = "<b>Ann</b>";
    hub->localPlayer.currentSyndicate = SyndicateInfo{.syn_id = 3, .syn_name = "Iron", .syn_tag = "IRN"};
    hub->oponentPlayer.playerName = "Bob";
    hub->oponentPlayer.cards = {"03-1-002", "01-1-001"};
    hub->currentMatch.type = TypeOfMatch::ranked;
    hub->currentMatch.mmrGained = -12;
    hub->localPlayer.packages = 1;
    auto bound = [&](const std::string& key, GameObject* parent, bool opponent = false) {
        Text* text = UIFactory::CreateText(parent, key, "", 14, {});
        auto* binder = text->gameObject().AddComponent<GetDataToUI>();
        binder->dataToGet = key;
        if (opponent) binder->playerToGetData = GetDataToUI::PlayerToGetData::OpponentPlayer;
        return text;
    };
    Text* name = bound("PlayerNameAndTag", canvas);
    Text* opponentName = bound("PlayerNameAndTag", canvas, true);
    Text* faction = bound("PlayerFaction", canvas, true);
    // The rating text sits two levels below the holder, whose visibility is checked for a ranked
    // match.
    GameObject* holder = &UIFactory::CreateRect(canvas, "Holder", {})->gameObject();
    GameObject* row = &UIFactory::CreateRect(holder, "Row", {})->gameObject();
    Text* mmr = bound("MatchMmrGained", row);
    Text* packs = UIFactory::CreateText(canvas, "PacksCount", "", 14, {});
    packs->gameObject().AddComponent<DynamicGetDataToUI>()->dataToGet = "Packs";
    // The binder switches the button's first child, so a child is added before the component.
    GameObject* packButton = &UIFactory::CreateRect(canvas, "PacksButton", {})->gameObject();
    UIFactory::CreateRect(packButton, "Open", {});
    packButton->AddComponent<DynamicGetDataToUI>()->dataToGet = "PacksButton";
    engine.RunFrames(1);
    EXPECT_EQ(name->text, RichText::Escape("[IRN] <b>Ann</b>")) << "player text shows as typed";
    EXPECT_EQ(opponentName->text, "Bob") << "the opponent's own syndicate, none";
    EXPECT_EQ(faction->text, "Shadowcell");
    EXPECT_FLOAT_EQ(faction->color.r, hub->factionColors[2].r);
    EXPECT_EQ(mmr->text, "-12");
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_EQ(packs->text, "1");
    EXPECT_TRUE(packButton->children().front()->activeSelf());
    // The new package count reaches both counters through UpdateDynamicsTxt, with no frame run in
    // between.
    hub->localPlayer.packages = 0;
    hub->UpdateDynamicsTxt();
    EXPECT_EQ(packs->text, "0");
    EXPECT_FALSE(packButton->children().front()->activeSelf()) << "no pack left after an opening";
}

}  // namespace
}  // namespace kyx::test
