// The leaderboard's rows and tier separators, the reward dialogs one at a time, the news tiles and
// announcement list, the avatar and background pickers, and the room browser's pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/community/AvatarManager.h"
#include "src/community/Leaderboard.h"
#include "src/community/ProfileSection.h"
#include "src/community/NewsSection.h"
#include "src/community/ProfileBackgroundSelector.h"
#include "src/community/RewardsManager.h"
#include "src/menus/OpenURL.h"
#include "src/menus/RoomSelectionMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// The common ground of the tests below: a signed-in player named Ann and a 1280 by 720 canvas.
// Each test then builds by hand just the objects and fields its component reads.
class Boards : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
    }
    // Makes an empty label; what a test later reads from its text was therefore put there by the
    // component under test.
    Text* MakeText(GameObject* parent, const std::string& name) {
        return UIFactory::CreateText(parent, name, "", 16, {});
    }
    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
};

// ---- Leaderboard

class BoardScreen : public Boards {
  protected:
    // Builds a leaderboard with seven separators and five rows. All of them are children of one
    // list object, because the board places a separator by its position among its siblings and the
    // tests compare those positions.
    void SetUp() override {
        Boards::SetUp();
        GameObject* s = GameObject::Create("Leaderboard", canvas);
        board = s->AddComponent<Leaderboard>();
        list = GameObject::Create("List", s);
        // Holds the addresses of the board's own pointer fields, so the loop below can create an
        // object and store it straight into each field.
        GameObject** bars[] = {&board->grandMasterSeparator, &board->masterSeparator,
                               &board->diamondSeparator,     &board->platinumSeparator,
                               &board->goldSeparator,        &board->silverSeparator,
                               &board->bronzeSeparator};
        for (GameObject** bar : bars) {
            *bar = GameObject::Create("Separator", list);
            (*bar)->SetActive(false);
        }
        // Five rows are enough for the short answers and fewer than the twelve entries that one
        // test sends on purpose.
        for (int i = 0; i < 5; ++i) {
            GameObject* o = GameObject::Create("Row" + std::to_string(i), list);
            auto* row = o->AddComponent<LeaderboardPanel>();
            row->rankedPanel = GameObject::Create("Ranked", o);
            row->normalPanel = GameObject::Create("Normal", o);
            row->txtPosition = MakeText(o, "Position");
            row->txtMmr = MakeText(o, "Mmr");
            row->txtName = MakeText(o, "Name");
            row->txtLevel = MakeText(o, "Level");
            row->separator = UIFactory::CreateImage(o, "Bar", Color::White(), {});
            row->mmrContainer = UIFactory::CreateImage(o, "Container", Color::White(), {});
            o->SetActive(false);
            board->panels.push_back(row);
        }
        GameObject* profile = GameObject::Create("Profile", s);
        // The profile gets its CanvasGroup before the section itself, and is hidden so that a test
        // can see it open.
        profile->AddComponent<CanvasGroup>();
        board->profile = profile->AddComponent<ProfileSection>();
        profile->SetActive(false);
    }
    // The position among the children of the list: one less than a row's index means directly
    // before it.
    int Index(GameObject* o) const { return o->SiblingIndex(); }
    Leaderboard* board = nullptr;
    GameObject* list = nullptr;
};

TEST_F(BoardScreen, RankedRowsGetTheirTierColoursAndEachNewTierItsSeparatorJustBeforeItsFirstRow) {
    // 3650 is grand master, 3420 and 3410 are both master. The list must read: grand master
    // separator, first row, master separator, second row, third row.
    board->ShowRanked({{"Gm", 3650, 0, 30}, {"Ma", 3420, 0, 20}, {"Mb", 3410, 0, 20}});
    const auto& rows = board->panels;
    EXPECT_TRUE(board->grandMasterSeparator->activeSelf());
    EXPECT_TRUE(board->masterSeparator->activeSelf());
    EXPECT_EQ(Index(board->grandMasterSeparator), Index(&rows[0]->gameObject()) - 1);
    EXPECT_EQ(Index(board->masterSeparator), Index(&rows[1]->gameObject()) - 1);
    EXPECT_EQ(Index(&rows[2]->gameObject()), Index(&rows[1]->gameObject()) + 1)
        << "no separator for the third row";
    EXPECT_FALSE(board->diamondSeparator->activeSelf());
    EXPECT_EQ(rows[0]->txtPosition->text, "1");
    EXPECT_EQ(rows[1]->txtMmr->text, "3420");
    EXPECT_EQ(rows[2]->txtName->text, "Mb");
    EXPECT_TRUE(rows[0]->rankedPanel->activeSelf());
    EXPECT_FALSE(rows[0]->normalPanel->activeSelf());
    ExpectColor(rows[0]->separator->color, {0.82f, 0.16f, 0.94f, 1}, "grand master bar");
    ExpectColor(rows[1]->mmrContainer->color, {0.4f, 0.33f, 0.1f, 1}, "master container");
    // Three entries fill three rows, and the fourth row object stays hidden.
    EXPECT_FALSE(rows[3]->gameObject().activeSelf());

    // A later answer whose tier starts earlier moves the separator up to just before that row.
    board->ShowRanked({{"Ma", 3500, 0, 1}, {"Da", 3300, 0, 1}, {"Db", 3250, 0, 1}, {"Bz", 2599, 0, 1}});
    EXPECT_EQ(Index(board->masterSeparator), Index(&rows[0]->gameObject()) - 1);
    EXPECT_EQ(Index(board->diamondSeparator), Index(&rows[1]->gameObject()) - 1);
    EXPECT_EQ(Index(board->bronzeSeparator), Index(&rows[3]->gameObject()) - 1);
    ExpectColor(rows[3]->separator->color, {0.45f, 0.37f, 0.22f, 1}, "2599 is bronze");
}

TEST_F(BoardScreen, TierEdgesLevelRowsAndTheTwoStepClose) {
    // The edge itself belongs to the higher tier: 2600 is Silver and one point less is Bronze.
    EXPECT_EQ(PlayerData::GetRankString(2600), "Silver");
    EXPECT_EQ(PlayerData::GetRankString(2599), "Bronze");
    // Level rows are not split into tiers: every row gets the same bar colour and the normal panel
    // instead of the ranked one, and the level is the number to read.
    board->ShowLevel({{"A", 0, 0, 40}, {"B", 0, 0, 30}});
    for (int i = 0; i < 2; ++i) {
        ExpectColor(board->panels[i]->separator->color, kLevelRowSeparator, "level bar");
        EXPECT_FALSE(board->panels[i]->rankedPanel->activeSelf());
        EXPECT_TRUE(board->panels[i]->normalPanel->activeSelf());
    }
    EXPECT_EQ(board->panels[1]->txtLevel->text, "30");
    // More rows than row objects: the rest are not shown, nothing breaks.
    std::vector<LeaderboardPanelDB> many(12, LeaderboardPanelDB{"X", 3000, 0, 1});
    board->ShowRanked(many);
    EXPECT_TRUE(std::all_of(board->panels.begin(), board->panels.end(),
                            [](LeaderboardPanel* p) { return p->gameObject().activeSelf(); }));

    // Opening a profile from a row makes closing a matter of two steps: the first close hides the
    // profile and leaves the board, the second hides the board.
    board->panels[1]->OpenProfile();
    EXPECT_TRUE(board->profileSectionIsOpen);
    EXPECT_TRUE(board->profile->gameObject().activeSelf());
    board->CloseLeaderboard();
    EXPECT_FALSE(board->profileSectionIsOpen);
    EXPECT_TRUE(board->gameObject().activeSelf()) << "the first close only hides the profile";
    board->CloseLeaderboard();
    EXPECT_FALSE(board->gameObject().activeSelf());
    // The rows and separators are hidden along with the board, so the next opening does not begin
    // with old entries.
    EXPECT_FALSE(board->panels[0]->gameObject().activeSelf());
    EXPECT_FALSE(board->platinumSeparator->activeSelf());
}

// ---- Rewards

TEST_F(Boards, PendingRewardsOpenOneDialogAtATimeEachClosedOnceInListOrder) {
    // The three entries cover the kinds of reward: credits, packs and a type that is not known.
    // Each dialog is closed before the next may open, and the collected titles give the order.
    auto* rewards = GameObject::Create("RewardsManager")->AddComponent<RewardsManager>();
    // The manager gets its dialog from this function, which stands in for the authored template.
    rewards->alertRewardObj = [] { return MakeRewardDialog(); };
    rewards->TakePending({{1, "One", "first", "CREDIT", "250"},
                          {2, "Two", "second", "CARBON", "3"},
                          {3, "Three", "third", "ODD", "x"}});
    std::vector<std::string> titles;
    for (int step = 0; step < 3; ++step) {
        // Time has to pass before a dialog is shown; the same wait after each Close lets the next
        // one take its place.
        engine.RunFor(0.5);
        auto shown = KyxAlertManager::Shown();
        // An assertion, since the lines below take the first element, which must exist.
        ASSERT_EQ(shown.size(), 1u) << "one dialog at a time, step " << step;
        titles.push_back(shown[0]->TitleShown());
        auto* reward = shown[0]->gameObject().GetComponent<AlertGenericReward>();
        ASSERT_NE(reward, nullptr);
        if (step == 1) {
            // The type "CARBON" is what the player sees as packs, so the title differs from the
            // stored name. Its colour is set by the row as well.
            auto* row = reward->rewardsPivot->GetComponentInChildren<CurrencyReward>();
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->title->text, "PACKS");
            ExpectColor(row->title->color, CurrencyReward::kCarbonColor, "packs title");
            EXPECT_EQ(row->amount->text, "x3");
        }
        if (step == 2) {
            // The dialog of an unknown type still opens with its title and can be closed; only the
            // row that names the reward is left out.
            EXPECT_EQ(reward->rewardsPivot->children().size(), 0u) << "another type shows no row";
        }
        shown[0]->Close(true);
    }
    engine.RunFor(0.5);
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Three"}));
    EXPECT_TRUE(KyxAlertManager::Shown().empty());
    EXPECT_TRUE(rewards->pendingRewards.empty());

    // A second manager with an empty list checks the other end: no entries, no dialog.
    auto* none = GameObject::Create("Empty")->AddComponent<RewardsManager>();
    none->alertRewardObj = [] { return MakeRewardDialog(); };
    none->TakePending({});
    engine.RunFor(0.5);
    EXPECT_TRUE(KyxAlertManager::Shown().empty());
}

TEST_F(Boards, ACreditRowKeepsItsOwnTitleColour) {
    GameObject* o = GameObject::Create("Row", canvas);
    auto* row = o->AddComponent<CurrencyReward>();
    row->title = MakeText(o, "Title");
    row->amount = MakeText(o, "Amount");
    row->image = UIFactory::CreateImage(o, "Icon", Color::White(), {});
    // A colour that is neither white nor one of the row's own, so that any recolouring would show.
    // Unlike packs, credits must leave it as it is.
    row->title->color = {0.2f, 0.3f, 0.4f, 1};
    row->BuildItem("CREDIT", "250");
    EXPECT_EQ(row->title->text, "CREDITS");
    ExpectColor(row->title->color, {0.2f, 0.3f, 0.4f, 1}, "credit title");
    EXPECT_EQ(row->amount->text, "x250");
}

// ---- News and announcements

TEST_F(Boards, WebAddressesOnly) {
    // The scheme must be http or https, in either letter case, and a host must follow it. Other
    // schemes, a space inside the address, an empty text and an address with nothing before its @
    // are all refused.
    struct Case {
        const char* text;
        bool web;
    } cases[] = {{"https://example.test/a", true},
                 {"HTTP://example.test", true},
                 {"http://", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"kyx://open", false},
                 {"https://exa mple.test", false},
                 {"", false},
                 {"http://@host", false}};
    for (const Case& c : cases) EXPECT_EQ(OpenURL::IsWebAddress(c.text), c.web) << c.text;
    std::vector<std::string> opened;
    // Records the addresses instead of opening a browser, so the test can see which ones got
    // through.
    OpenURL::opener = [&](const std::string& url) { opened.push_back(url); };
    GameObject* o = GameObject::Create("Link", canvas);
    auto* link = o->AddComponent<OpenURL>();
    link->UrlToOpen = "javascript:alert(1)";
    // A refused address returns false and does not reach the opener: the list checked below holds
    // the second address alone.
    EXPECT_FALSE(link->RealOpenUrl());
    link->UrlToOpen = "https://example.test/news";
    EXPECT_TRUE(link->RealOpenUrl());
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.test/news"});
    // The opener is static and the function refers to a local list, so it has to be removed before
    // the test ends; a later call would write to a list that no longer exists.
    OpenURL::opener = nullptr;
}

TEST_F(Boards, TheLaterFeaturedItemIsShownLargeTheOthersSmallAndOnlyWebLinksAreLinks) {
    GameObject* s = GameObject::Create("News", canvas);
    s->AddComponent<CanvasGroup>();
    auto* news = s->AddComponent<NewsSection>();
    news->mainSectionButton = s->AddComponent<OpenURL>();
    news->mainSectionText = MakeText(s, "Title");
    news->mainOutline = s->AddComponent<Outline>();
    // Black is set beforehand to see whether the outline is touched. It must take neither the
    // green of the earlier featured item nor anything from the unreadable colour of the later one.
    news->mainOutline->effectColor = {0, 0, 0, 1};
    news->subPanelPivot = GameObject::Create("Pivot", s);
    // Builds a tile with the two fields the section fills, its title and its link. It captures the
    // fixture because MakeText is a member.
    news->subPanelObj = [this](GameObject* pivot) {
        GameObject* o = GameObject::Create("Tile", pivot);
        auto* tile = o->AddComponent<SubSection>();
        tile->text = MakeText(o, "Title");
        tile->button = o->AddComponent<OpenURL>();
        return tile;
    };
    // Two items are featured and one is not. The last featured one wins the large place, and the
    // one it replaces does not move down to the tiles, so a single tile remains.
    news->Fill({{"Early", "", "", "https://example.test/early", true, "#00FF00"},
                {"Small", "", "", "javascript:alert(1)", false, ""},
                {"Late", "", "", "https://example.test/late", true, "not a colour"}});
    EXPECT_EQ(news->mainSectionText->text, "Late");
    EXPECT_EQ(news->mainSectionButton->UrlToOpen, "https://example.test/late");
    ExpectColor(news->mainOutline->effectColor, {0, 0, 0, 1}, "a bad colour leaves the outline");
    ASSERT_EQ(news->subSections.size(), 1u) << "the earlier featured item is not shown at all";
    EXPECT_EQ(news->subSections[0]->text->text, "Small");
    // The tile is still shown with its title; only its address is emptied, so a click has nothing
    // to open.
    EXPECT_EQ(news->subSections[0]->button->UrlToOpen, "") << "a non-web link is not a link";
}

TEST_F(Boards, AnnouncementsListByImportanceAndTheAreaFollowsTheAnswer) {
    GameObject* m = GameObject::Create("Announcements", canvas);
    auto* manager = m->AddComponent<AnnouncementManager>();
    manager->pivot = GameObject::Create("Area", m);
    manager->announcementPivot = GameObject::Create("List", manager->pivot);
    manager->announcementElement = [this](GameObject* pivot) {
        GameObject* o = GameObject::Create("Entry", pivot);
        auto* e = o->AddComponent<AnnouncementElement>();
        e->importance = UIFactory::CreateImage(o, "Importance", Color::White(), {});
        return e;
    };
    // Reads the list anew on each call, so the same helper serves after every answer.
    auto titles = [&] {
        std::vector<std::string> out;
        for (auto* e : manager->elements) out.push_back(e->realHeader);
        return out;
    };
    // The last number is the importance, and 2 stands highest. The entries arrive as low, highA,
    // mid, highB and are listed from 2 down to 0; highA and highB are equal and keep the order in
    // which they came.
    manager->TakeAnswer({{1, "", "low", "", 1, 0},
                         {2, "", "highA", "", 1, 2},
                         {3, "", "mid", "", 1, 1},
                         {4, "", "highB", "", 1, 2}});
    EXPECT_EQ(titles(), (std::vector<std::string>{"highA", "highB", "mid", "low"}));
    ExpectColor(manager->elements[0]->importance->color, {1, 0.36f, 0.36f, 1}, "high");
    ExpectColor(manager->elements[2]->importance->color, {1, 0.78f, 0.27f, 1}, "medium");
    EXPECT_TRUE(manager->pivot->activeSelf());
    // An empty answer hides the whole area, not only the list inside it.
    manager->TakeAnswer({});
    EXPECT_FALSE(manager->pivot->activeSelf());
    // Visibility and listing are decided separately: any entry brings the area back, but one with
    // importance 3 belongs to none of the three listed levels.
    manager->TakeAnswer({{5, "", "odd", "", 1, 3}});
    EXPECT_TRUE(manager->pivot->activeSelf()) << "importance 3 keeps the area visible";
    engine.RunFrames(1);
    EXPECT_TRUE(titles().empty()) << "but is not listed";
    // Opens the list before the next answer arrives, to check that refilling does not close it.
    manager->ShowAnnouncements();
    manager->TakeAnswer({{6, "", "again", "", 1, 0}});
    EXPECT_TRUE(manager->announcementPivot->activeSelf()) << "an open list is refilled in place";
    // Opening an entry closes the list and shows the announcement in a dialog, which again needs
    // some time to appear.
    manager->elements[0]->CreateBigAlert();
    EXPECT_FALSE(manager->showingAnnouncements);
    engine.RunFor(0.5);
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->TitleShown(), "again");
}

// ---- Avatar and background pickers

TEST_F(Boards, TheAvatarPickerFramesTheCurrentPortraitCoversConfirmAndARefusedSaveKeepsTheOldOne) {
    // The avatar number is the index of the portrait, so item 1 has to be the framed one at the
    // start.
    hub->localPlayer.playerAvatar = 1;
    GameObject* w = GameObject::Create("AvatarPicker", canvas);
    auto* picker = w->AddComponent<AvatarManager>();
    picker->spawnPivot = GameObject::Create("Pivot", w);
    // The cover lies over the confirm button: active means that there is nothing to confirm.
    picker->blockBtn = GameObject::Create("Cover", w);
    // The item keeps a pointer to its own image as the frame, since the picker shows the choice by
    // colouring it.
    picker->pf_Avatar = [](GameObject* pivot) {
        auto* frame = UIFactory::CreateImage(pivot, "Item", Color::White(), {});
        auto* item = frame->gameObject().AddComponent<AvatarSelectorItem>();
        item->frame = frame;
        return item;
    };
    // The picker fills itself in the first frame, so the items can be read only after it.
    engine.RunFrames(1);
    // Item 3 is used below, so at least four portraits are needed; with fewer the test stops here
    // and does not read past the end.
    ASSERT_GE(picker->avatarsItems.size(), 4u) << "the portraits of the packed folder";
    EXPECT_EQ(picker->currentItem, picker->avatarsItems[1]);
    ExpectColor(picker->avatarsItems[1]->frame->color, AvatarSelectorItem::kHighlighted, "current framed");
    EXPECT_TRUE(picker->blockBtn->activeSelf());
    picker->avatarsItems[3]->SelectThisItem();
    EXPECT_FALSE(picker->blockBtn->activeSelf());
    ExpectColor(picker->avatarsItems[1]->frame->color, AvatarSelectorItem::kPlain, "previous unframed");
    // Going back to item 1 is the case where a choice was made and yet nothing differs from the
    // saved avatar, so the cover has to return.
    picker->avatarsItems[1]->SelectThisItem();
    EXPECT_TRUE(picker->blockBtn->activeSelf()) << "choosing the present avatar leaves nothing to confirm";
    picker->avatarsItems[3]->SelectThisItem();
    // No server to take it: a refused save. The avatar stays the one the server holds, nobody is
    // told of a change, a dialog says so and the choice can be confirmed again.
    int raised = 0;
    // The event is static and the listener refers to a local counter, so it is removed by its
    // number before the test ends.
    const int listener = AvatarManager::OnAvatarChanged.AddListener([&] { ++raised; });
    picker->ConfirmSelection();
    // The refusal is handled over the following frames, not within the call, so the results are
    // read after them.
    engine.RunFrames(2);
    AvatarManager::OnAvatarChanged.RemoveListener(listener);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(hub->localPlayer.playerAvatar, 1);
    // The current item falls back to the avatar that is still saved, although item 3 was the one
    // sent.
    EXPECT_EQ(picker->currentItem, picker->avatarsItems[1]);
    EXPECT_FALSE(picker->blockBtn->activeSelf()) << "the choice can be confirmed again";
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->TitleShown(), Localized("loc_tit_store_error"));
}

TEST_F(Boards, TheBackgroundPickerOffersAllButTheFirstOwnedFirstAndChecksCreditsBeforeBuying) {
    // The last two fields are the price in credits and whether the player owns it: A costs 300 and
    // C 600, while B and D are owned. The second field is the number by which the backgrounds are
    // told apart.
    hub->profileBackgrounds = {{"Default", "0", 1, "", 1, 0, true},
                               {"A", "1", 0, "", 1, 300, false},
                               {"B", "2", 0, "", 1, 0, true},
                               {"C", "3", 0, "", 1, 600, false},
                               {"D", "4", 0, "", 1, 0, true}};
    // The picker takes the present background from the player's own open profile, so one is
    // created with Ann's name and background 2 chosen.
    auto* shown = GameObject::Create("Profile", canvas)->AddComponent<ProfileSection>();
    shown->loadedProfile = KyxProfile{};
    shown->loadedProfile->username = hub->localPlayer.playerName;
    shown->loadedProfile->selected_bg = "2";
    GameObject* root = GameObject::Create("Picker", canvas);
    auto* picker = root->AddComponent<ProfileBackgroundSelector>();
    picker->spawnPivot = GameObject::Create("Pivot", root);
    picker->profileBackgroundObj = [](GameObject* pivot) {
        auto* frame = UIFactory::CreateImage(pivot, "Item", Color::White(), {});
        auto* item = frame->gameObject().AddComponent<ProfileBackgroundItem>();
        item->selected = frame;
        item->locked = GameObject::Create("Lock", &frame->gameObject());
        return item;
    };
    engine.RunFrames(1);
    // Five backgrounds give four items, because the default one is left out.
    ASSERT_EQ(picker->items.size(), 4u);
    std::vector<std::string> order;
    // The order on screen is that of the pivot's children and differs from picker->items, which
    // keeps the order of the data. Owned ones come first, 4 before 2, then 1 and 3, while items[0]
    // is still number 1.
    for (auto& child : picker->spawnPivot->children())
        order.push_back(child->GetComponent<ProfileBackgroundItem>()->background->bg_number);
    EXPECT_EQ(order, (std::vector<std::string>{"4", "2", "1", "3"}));
    ProfileBackgroundItem* free = picker->items[1];  // "2"
    ExpectColor(free->selected->color, ProfileBackgroundItem::kChosen, "the profile's background is framed");
    EXPECT_FALSE(free->locked->activeSelf());
    EXPECT_TRUE(picker->items[0]->locked->activeSelf());

    // An owned background is chosen at once, without a dialog, and the frame moves away from
    // number 2.
    picker->items[3]->SetSelected();  // "4", owned
    EXPECT_EQ(picker->selectedBackground, "4");
    ExpectColor(free->selected->color, Color::White(), "others unframed");

    // One credit less than the price of 300: the shop error must come before any question about
    // buying.
    hub->localPlayer.common_currency = 299;
    picker->items[0]->SetSelected();  // "1", 300 credits
    engine.RunFor(0.5);
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->TitleShown(), Localized("loc_tit_store_error"));
    // Closed so that the dialog counted next can only be the one from the second attempt.
    KyxAlertManager::Shown()[0]->Close(false);
    // Exactly the price is enough, so the same click now leads to the question whether to buy.
    hub->localPlayer.common_currency = 300;
    picker->items[0]->SetSelected();
    engine.RunFor(0.5);
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->TitleShown(), Localized("loc_tit_store_alerttitle"));
}

TEST_F(Boards, TheBackgroundPickersControlsStandApartInsideItsPanelInEveryLanguage) {
    // Open builds the picker from a registered template, so the registration has to come first.
    RegisterProfileBackgroundTemplate();
    ProfileBackgroundSelector* picker = OpenProfileBackground::Open();
    ASSERT_NE(picker, nullptr);
    engine.RunFrames(1);
    GameObject* panel = Named("DialogPanel", &picker->gameObject());
    ASSERT_NE(panel, nullptr);
    // Texts differ in length between the languages, so a layout that fits one may overlap in
    // another; each is loaded and measured.
    for (Languages language : {Languages::english, Languages::spanish, Languages::russian}) {
        LocalizationManager::Instance()->LoadLocalization(language);
        // Gives the labels and the layout a frame to take over the new language before anything is
        // measured.
        engine.RunFrames(1);
        const Rect box = RectTransform::Of(panel)->CanvasRect();
        // Starts at the panel's left edge and then follows the right edge of each control. The
        // first control is thus checked against the panel and the others against their neighbour,
        // which also fixes their order from left to right.
        float lastRight = box.x;
        for (const char* name : {"SaveBackground", "RestoreBackground", "CloseBackground"}) {
            GameObject* control = Named(name, panel);
            ASSERT_NE(control, nullptr) << name;
            const Rect at = RectTransform::Of(control)->CanvasRect();
            EXPECT_GT(at.x, lastRight) << name << " touches what stands left of it";
            EXPECT_LT(at.x + at.width, box.x + box.width) << name << " past the panel's right edge";
            lastRight = at.x + at.width;
            Text* label = control->GetComponentInChildren<Text>();
            // The control being inside the panel is not enough: its text, laid out at scale 1, has
            // to fit into the control's width too.
            EXPECT_LE(label->Layout(1).width, at.width) << name << ": " << label->text;
        }
    }
}

// ---- Room browser

class RoomBrowser : public Boards {
  protected:
    void SetUp() override {
        Boards::SetUp();
        GameObject* m = GameObject::Create("Rooms", canvas);
        // The menu stays inactive while its tiles, labels and buttons are set, and is switched on
        // at the end, so that it starts with all of its fields in place.
        m->SetActive(false);
        parent = &UIFactory::CreateRect(m, "Tiles", {})->gameObject();
        // Eight tiles make a page of eight rooms, which the page labels in the tests rely on.
        for (int i = 0; i < 8; ++i) {
            GameObject* o = GameObject::Create("Tile" + std::to_string(i), parent);
            auto* tile = o->AddComponent<RoomModule>();
            tile->playerCountLbl = MakeText(o, "Players");
            tile->passwordObj = GameObject::Create("Lock", o);
        }
        auto button = [&](const char* name) { return UIFactory::CreateButton(m, name, name, {}); };
        menu = m->AddComponent<RoomSelectionMenu>();
        menu->roomModulesParent = parent;
        menu->roomCountLbl = MakeText(m, "Count");
        menu->joinBtn = button("Join");
        menu->prevPageBtn = button("Prev");
        menu->nextPageBtn = button("Next");
        m->SetActive(true);
        engine.RunFrames(1);
    }
    GameObject* parent = nullptr;
    RoomSelectionMenu* menu = nullptr;
};

// 21 rooms make three pages: 1-8, 9-16 and 17-21. The tests of selection come first, and a room is
// left selected when the paging begins.
TEST_F(RoomBrowser, PagesOfEightOverTwentyOneRoomsWithOneSelectionClearedByPaging) {
    ASSERT_EQ(menu->Rooms().size(), 21u);
    // Owners count from 1 but IDs from 0: the room at index 4 belongs to owner_5, and the tile at
    // index 2 has the ID "2".
    EXPECT_EQ(menu->Rooms()[4].owner, "owner_5");
    EXPECT_EQ(menu->roomCountLbl->text, "1-8 / 21");
    EXPECT_FALSE(menu->prevPageBtn->interactable);
    EXPECT_TRUE(menu->nextPageBtn->interactable);
    EXPECT_FALSE(menu->joinBtn->interactable);

    menu->MouseClickedModule(menu->roomModules[2]);
    engine.RunFrames(1);
    EXPECT_EQ(menu->selectedRoomID, "2");
    EXPECT_TRUE(menu->roomModules[2]->Selected());
    EXPECT_TRUE(menu->joinBtn->interactable);
    menu->MouseClickedModule(menu->roomModules[5]);
    EXPECT_EQ(menu->selectedRoomID, "5") << "another tile moves the selection";
    menu->MouseClickedModule(menu->roomModules[5]);
    EXPECT_EQ(menu->selectedRoomID, "") << "a second click deselects";
    // Selects a room again after the deselection above; otherwise the check after paging would
    // find an empty selection in any case.
    menu->MouseClickedModule(menu->roomModules[1]);
    // Hovering is tracked on the tile alone and is independent of the selection, which stays with
    // another tile here.
    menu->MouseEnteredModule(menu->roomModules[3]);
    EXPECT_TRUE(menu->roomModules[3]->Hovered());
    menu->MouseExitedModule(menu->roomModules[3]);
    EXPECT_FALSE(menu->roomModules[3]->Hovered());

    // Two steps lead to the last page. Its first room has the index 2 * 8 = 16, which is also its
    // ID, while the label counts from 1 and says 17.
    menu->NextPage();
    menu->NextPage();
    engine.RunFrames(1);
    EXPECT_EQ(menu->selectedRoomID, "");
    EXPECT_FALSE(menu->joinBtn->interactable);
    EXPECT_EQ(menu->roomCountLbl->text, "17-21 / 21");
    EXPECT_EQ(menu->roomModules[0]->assignedRoom.ID, "16");
    EXPECT_EQ(menu->roomModules[4]->assignedRoom.ID, "20");
    // 21 - 16 = 5 rooms are left for eight tiles, so the last three are hidden and do not keep
    // rooms of the page before.
    for (int i = 5; i < 8; ++i) EXPECT_FALSE(menu->roomModules[i]->gameObject().activeSelf()) << i;
    EXPECT_FALSE(menu->nextPageBtn->interactable);
    EXPECT_TRUE(menu->prevPageBtn->interactable);
}

TEST_F(RoomBrowser, ATileShowsItsPlayerCountAndItsLockOnlyWithAPassword) {
    RoomModule* tile = menu->roomModules[0];
    // The fourth field is the password and the last the number of players. With an empty password
    // the lock is hidden.
    tile->AssignRoom({"9", "o", "n", "", "s", 7}, menu);
    EXPECT_EQ(tile->playerCountLbl->text, "7/12");
    EXPECT_FALSE(tile->passwordObj->activeSelf());
    // The same tile is given another room, as happens when paging, so the lock has to be set each
    // time and not only once.
    tile->AssignRoom({"9", "o", "n", "123", "s", 0}, menu);
    EXPECT_TRUE(tile->passwordObj->activeSelf());
}

}  // namespace
}  // namespace kyx::test
