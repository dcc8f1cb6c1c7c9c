/*
 * Builds the main menu's board screens as object trees and hands the logic components the images,
 * texts and functions they work on. BuildBoardScreens is the entry; the helpers above it make one
 * screen or one repeated item, and later steps use what earlier ones return, such as the
 * leaderboard and the picker window. Control comes back through button listeners that hold raw
 * component pointers, so those components must live as long as the buttons. Leaderboard rows are
 * made in advance, while news tiles, announcements and portraits are made later through stored
 * functions.
 */
#include "src/community/BoardScreens.h"

#include "src/menus/KyXButton.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/community/AvatarManager.h"
#include "src/community/Leaderboard.h"
#include "src/community/NewsSection.h"
#include "src/community/ProfileBackgroundSelector.h"
#include "src/community/ProfileScreen.h"
#include "src/community/ProfileSection.h"
#include "src/community/MatchHistoryView.h"
#include "src/community/RewardsManager.h"
#include "src/menus/Menu.h"
#include "src/menus/OpenURL.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/menus/Widgets.h"
#include "src/services/content/AssetBundleManager.h"
#include "src/services/content/LoadImageFromWeb.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kPanel{0.12f, 0.13f, 0.18f, 1};
// The number of rows built up front, Row0 to Row99, and so the number of places the board can show
// without making more.
constexpr int kLeaderboardRows = 100;

// ---- News and announcements, left and right of the home card

SubSection* MakeNewsTile(GameObject* pivot) {
    Image* back = UIFactory::CreateImage(pivot, "NewsTile", Color::White(), {{0.5f, 0.5f}, {}, {300, 64}});
    GameObject* o = &back->gameObject();
    auto* tile = o->AddComponent<SubSection>();
    tile->buttonImage = back;
    // Starts with alpha 0, so no blank white square shows in the tile before a picture is there.
    Image* picture = UIFactory::CreateImage(o, "Picture", {1, 1, 1, 0}, {{0, 0.5f}, {34, 0}, {56, 56}});
    tile->image = picture->gameObject().AddComponent<LoadImageFromWeb>();
    tile->image->image = picture;
    // The tile fades between white and grey as it is hovered: its title is dark.
    tile->text = UIFactory::CreatePlainText(o, "Title", 16, {{0, 0.5f}, {182, 0}, {224, 56}},
                                            {0.08f, 0.09f, 0.13f, 1}, TextAnchor::MiddleLeft);
    // The tile's button field holds the link component; the pressable Button is a separate
    // component on the same object and forwards its click to the link.
    tile->button = o->AddComponent<OpenURL>();
    auto* press = o->AddComponent<Button>();
    press->targetGraphic = back;
    OpenURL* link = tile->button;
    press->onClick.AddListener([link] { link->OpenUrl(); });
    return tile;
}

// Makes the area and its main tile and fills the fields of NewsSection. The smaller tiles do not
// exist yet: the section gets a parent and a function to make them with.
void BuildNews(GameObject* home) {
    Image* area =
        UIFactory::CreateImage(home, "NewsSection", kPanel, {{0, 1}, {20, -20}, {320, 470}, {0, 1}});
    GameObject* a = &area->gameObject();
    // Has to be added before the end of this function, which fetches the group again and uses it
    // without a null check.
    a->AddComponent<CanvasGroup>();
    auto* news = a->AddComponent<NewsSection>();
    BindKey(UIFactory::CreateText(a, "NewsTitle", "", 22, UIFactory::TopCentre(10, 300, 30)), "loc_tit_news",
            true);
    Image* main =
        UIFactory::CreateImage(a, "MainNews", {0.2f, 0.22f, 0.3f, 1}, UIFactory::TopCentre(48, 300, 180));
    GameObject* m = &main->gameObject();
    news->mainTile = m;
    news->mainOutline = m->AddComponent<Outline>();
    news->mainOutline->effectColor = {0.95f, 0.8f, 0.3f, 1};
    news->mainOutline->effectDistance = {3, -3};
    Image* picture = UIFactory::CreateImage(m, "Picture", {1, 1, 1, 0}, UIFactory::TopCentre(6, 288, 130));
    news->mainSectionImage = picture->gameObject().AddComponent<LoadImageFromWeb>();
    news->mainSectionImage->image = picture;
    news->mainSectionText = UIFactory::CreatePlainText(m, "Title", 18, UIFactory::TopCentre(140, 288, 34),
                                                       Color::White(), TextAnchor::MiddleCenter);
    news->mainSectionButton = m->AddComponent<OpenURL>();
    auto* press = m->AddComponent<Button>();
    press->targetGraphic = main;
    OpenURL* link = news->mainSectionButton;
    press->onClick.AddListener([link] { link->OpenUrl(); });
    // Room for three tiles: 3 x 64 plus two gaps of 8 is 208 of the 220 units, while a fourth
    // would need 280.
    RectTransform* pivot = UIFactory::CreateRect(a, "SubPanels", UIFactory::TopCentre(240, 300, 220));
    auto* stack = pivot->gameObject().AddComponent<VerticalLayoutGroup>();
    stack->spacing = 8;
    // The group places the tiles but leaves their height alone, so each keeps the 64 units
    // MakeNewsTile gives it.
    stack->childControlHeight = false;
    news->subPanelPivot = &pivot->gameObject();
    news->subPanelObj = MakeNewsTile;
    // Unseen until the news arrive and it fades in.
    auto* group = a->GetComponent<CanvasGroup>();
    group->alpha = 0;
    // Alpha 0 alone would leave an unseen area that still takes clicks. Both flags must be set
    // again along with the alpha before the news can be pressed.
    group->interactable = group->blocksRaycasts = false;
}

AnnouncementElement* MakeAnnouncement(GameObject* pivot) {
    Image* back =
        UIFactory::CreateImage(pivot, "Announcement", {0.2f, 0.22f, 0.3f, 1}, {{0.5f, 0.5f}, {}, {280, 58}});
    GameObject* o = &back->gameObject();
    auto* entry = o->AddComponent<AnnouncementElement>();
    entry->importance = UIFactory::CreateImage(o, "Importance", Color::White(), {{0, 0.5f}, {8, 0}, {8, 50}});
    entry->header = UIFactory::CreatePlainText(o, "Header", 16, {{0, 1}, {150, -14}, {256, 22}},
                                               Color::White(), TextAnchor::MiddleLeft);
    entry->description = UIFactory::CreatePlainText(o, "Description", 13, {{0, 0}, {150, 16}, {256, 26}},
                                                    UIFactory::kMutedText, TextAnchor::MiddleLeft);
    auto* press = o->AddComponent<Button>();
    press->targetGraphic = back;
    // The entry is a component of the pressed object itself, so the captured pointer and the
    // listener share one lifetime.
    press->onClick.AddListener([entry] { entry->CreateBigAlert(); });
    return entry;
}

// Nests three levels: a holder that stays active and carries the manager, the area inside it, and
// the list inside the area. The manager can thus work while the other two are hidden.
void BuildAnnouncements(GameObject* home) {
    RectTransform* holder =
        UIFactory::CreateRect(home, "Announcements", {{1, 1}, {-20, -20}, {300, 300}, {1, 1}});
    auto* manager = holder->gameObject().AddComponent<AnnouncementManager>();
    // The area, its first child, shows only while there are announcements.
    RectTransform* area =
        UIFactory::CreateRect(&holder->gameObject(), "AnnouncementsArea", UIFactory::TopCentre(0, 300, 300));
    manager->pivot = &area->gameObject();
    Button* toggle = KeyButton(&area->gameObject(), "AnnouncementsButton", "loc_but_announcements",
                               UIFactory::TopCentre(0, 300, 40), {0.55f, 0.35f, 0.2f, 1});
    toggle->onClick.AddListener([manager] { manager->SwitchAnnouncementsView(); });
    Image* list = UIFactory::CreateImage(&area->gameObject(), "AnnouncementList", kPanel,
                                         UIFactory::TopCentre(46, 300, 250));
    auto* stack = list->gameObject().AddComponent<VerticalLayoutGroup>();
    stack->spacing = 6;
    // The side padding leaves 300 - 20 = 280 units, exactly an entry's width. In height 230 units
    // remain, enough for three entries of 58 with gaps of 6 (186), but not for four (250).
    stack->padding = {10, 10, 10, 10};
    stack->childControlHeight = false;
    manager->announcementPivot = &list->gameObject();
    manager->announcementElement = MakeAnnouncement;
    list->gameObject().AddComponent<EscapeCloses>()->close = [manager] { manager->HideAnnouncements(); };
    // List and area are switched separately: showing the area brings up just the toggle button,
    // and an active list is still unseen while its area is inactive.
    list->gameObject().SetActive(false);
    area->gameObject().SetActive(false);
}

// ---- The leaderboard window

LeaderboardPanel* MakeRow(GameObject* list, int i) {
    // The parts are placed by their centres from the row's left edge: the avatar at 92 with width
    // 36 spans 74 to 110, and the name at 230 with width 220 spans 120 to 340. Widening one means
    // moving its neighbours.
    Image* back = UIFactory::CreateImage(list, "Row" + std::to_string(i), {0.18f, 0.2f, 0.27f, 1},
                                         {{0.5f, 1}, {}, {620, 44}});
    GameObject* o = &back->gameObject();
    auto* row = o->AddComponent<LeaderboardPanel>();
    row->separator = UIFactory::CreateImage(o, "Separator", Color::White(), {{0, 0.5f}, {3, 0}, {6, 44}});
    row->txtPosition = UIFactory::CreateText(o, "Position", "", 18, {{0, 0.5f}, {40, 0}, {50, 30}});
    row->avatar = UIFactory::CreateImage(o, "Avatar", Color::White(), {{0, 0.5f}, {92, 0}, {36, 36}});
    row->txtName = UIFactory::CreatePlainText(o, "Name", 18, {{0, 0.5f}, {230, 0}, {220, 30}}, Color::White(),
                                              TextAnchor::MiddleLeft);
    RectTransform* ranked = UIFactory::CreateRect(o, "RankedPanel", {{1, 0.5f}, {-90, 0}, {170, 44}});
    row->rankedPanel = &ranked->gameObject();
    row->mmrContainer = UIFactory::CreateImage(row->rankedPanel, "MmrContainer", Color::White(),
                                               {{0.5f, 0.5f}, {}, {160, 36}});
    row->mmrIcon = UIFactory::CreateImage(&row->mmrContainer->gameObject(), "MmrIcon", Color::White(),
                                          {{0, 0.5f}, {22, 0}, {30, 30}});
    row->txtMmr = UIFactory::CreateText(&row->mmrContainer->gameObject(), "Mmr", "", 18,
                                        {{0.5f, 0.5f}, {16, 0}, {100, 30}});
    // Takes exactly the place of the ranked panel, so the two overlap while both are active; a row
    // reads properly with one of them hidden.
    RectTransform* normal = UIFactory::CreateRect(o, "NormalPanel", {{1, 0.5f}, {-90, 0}, {170, 44}});
    row->normalPanel = &normal->gameObject();
    row->txtLevel = UIFactory::CreateText(row->normalPanel, "Level", "", 18, {{0.5f, 0.5f}, {}, {150, 30}});
    auto* press = o->AddComponent<Button>();
    press->targetGraphic = back;
    press->onClick.AddListener([row] { row->OpenProfile(); });
    // Rows start hidden, so places that have no player stay unseen.
    o->SetActive(false);
    return row;
}

// The tier picks the bar's colour and names the object, so "Gold" gives "GoldSeparator", while the
// key picks the translated label. Nothing checks that the two belong together, so the caller must
// pass a matching pair.
GameObject* MakeSeparator(GameObject* list, const std::string& tier, const std::string& key) {
    Image* bar = UIFactory::CreateImage(list, tier + "Separator", TierColorsOf(tier).separator,
                                        {{0.5f, 1}, {}, {620, 26}});
    BindKey(UIFactory::CreateText(&bar->gameObject(), "Tier", "", 16, {{0.5f, 0.5f}, {}, {600, 24}},
                                  {0.05f, 0.05f, 0.08f, 1}),
            key, true);
    bar->gameObject().SetActive(false);
    return &bar->gameObject();
}

// The holder has two children, the backdrop with the window inside it and the profile. As the
// profile is not part of the backdrop, it can be shown or hidden without regard to the window, and
// being made later it lies on top.
Leaderboard* BuildLeaderboard(GameObject* root) {
    // The screen component stays on an active holder, so its requests run while the window shows.
    RectTransform* holder = UIFactory::Stretched(root, "LeaderboardScreen");
    // A dim backdrop over the menu takes the clicks outside the window while it shows.
    Image* backdrop = UIFactory::CreateImage(&holder->gameObject(), "LeaderboardBackdrop", {0, 0, 0, 0.55f},
                                             {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* window = UIFactory::CreateImage(&backdrop->gameObject(), "Leaderboard", {0.08f, 0.09f, 0.13f, 1},
                                           {{0.5f, 0.5f}, {0, -30}, {700, 600}});
    GameObject* s = &window->gameObject();
    auto* board = holder->gameObject().AddComponent<Leaderboard>();
    // The backdrop counts as the screen, not the window: switching it off removes the dimming, the
    // click cover and the window in one step.
    board->screen = &backdrop->gameObject();
    board->header = BindKey(UIFactory::CreateText(s, "Header", "", 28, UIFactory::TopCentre(14, 640, 40)),
                            "loc_tlt_leadeboard_season", true);
    ScrollRect* scroll = UIFactory::CreateScrollView(s, "List", UIFactory::TopCentre(64, 660, 470));
    board->scroll = scroll;
    // Rows and bars are children of the scroll content, so this is the rect whose height follows
    // the list, not the fixed 470 units of the view.
    board->listRect = scroll->content;
    GameObject* list = &scroll->content->gameObject();
    // Rows and bars keep their own heights; the list grows past the view and scrolls.
    if (auto* stack = list->GetComponent<VerticalLayoutGroup>()) {
        stack->spacing = 4;
        stack->childControlHeight = false;
    }
    // The separators first, above the rows: each moves to just before its tier's first row.
    board->grandMasterSeparator = MakeSeparator(list, "GrandMaster", "loc_txt_rank_GrandMaster");
    board->masterSeparator = MakeSeparator(list, "Master", "loc_txt_rank_Master");
    board->diamondSeparator = MakeSeparator(list, "Diamond", "loc_txt_rank_Diamond");
    board->platinumSeparator = MakeSeparator(list, "Platinum", "loc_txt_rank_Platinum");
    board->goldSeparator = MakeSeparator(list, "Gold", "loc_txt_rank_Gold");
    board->silverSeparator = MakeSeparator(list, "Silver", "loc_txt_rank_Silver");
    board->bronzeSeparator = MakeSeparator(list, "Bronze", "loc_txt_rank_Bronze");
    // Pushed in order, so panels[i] is the object named Row i and the index serves as the place in
    // the list, counted from 0.
    for (int i = 0; i < kLeaderboardRows; ++i) board->panels.push_back(MakeRow(list, i));
    Text* loading =
        UIFactory::CreateText(s, "Loading", "", 24, {{0.5f, 0.5f}, {}, {400, 40}}, UIFactory::kMutedText);
    BindKey(loading, "loc_txt_loading");
    board->loadingUI = &loading->gameObject();
    // A chosen row's profile covers the menu's areas; its back control closes only the profile.
    Image* profile =
        UIFactory::CreateImage(&holder->gameObject(), "LeaderboardProfile", {0.06f, 0.09f, 0.13f, 1}, {});
    // Stretch comes first because the offset set next is measured from the anchors; with these at
    // the parent's corners, -90 lowers the top edge by 90 units and leaves the other edges.
    RectTransform::Of(&profile->gameObject())->Stretch();
    RectTransform::Of(&profile->gameObject())
        ->SetOffsetMax({0, -90});  // below the top bar, as the profile area
    profile->gameObject().AddComponent<CanvasGroup>();
    ProfileScreenControls controls;
    controls.openHistory = [] { MatchHistoryView::Open(); };
    // The same call as the window's own close button below. It carries no argument, so what gets
    // closed depends on the board's state and not on the control pressed.
    controls.back = [board] { board->CloseLeaderboard(); };
    // The controls must be filled in before this call, which takes them to build the screen. The
    // returned section is kept because BuildBoardScreens later connects its avatar button to the
    // picker.
    board->profile = BuildProfileScreen(&profile->gameObject(), controls);
    profile->gameObject().SetActive(false);
    // PressOnEscape hands the button back, so one listener serves both the click and the Escape
    // key.
    EscapeCloses::PressOnEscape(KeyButton(s, "CloseLeaderboard", "loc_but_close",
                                          {{0.5f, 0}, {0, 14}, {220, 40}, {0.5f, 0}}, UIFactory::kQuietText))
        ->onClick.AddListener([board] { board->CloseLeaderboard(); });
    // Switches off the backdrop and its window but not the holder, so the board component stays on
    // an active object.
    board->screen->SetActive(false);
    return board;
}

// ---- The avatar picker

AvatarSelectorItem* MakeAvatarItem(GameObject* pivot) {
    // The frame is 84 units and the portrait 72, which leaves a border of 6 on each side. It
    // starts transparent, like kPlain, and the border appears when the frame takes a visible
    // colour.
    Image* frame = UIFactory::CreateImage(pivot, "AvatarItem", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, {84, 84}});
    auto* item = frame->gameObject().AddComponent<AvatarSelectorItem>();
    item->frame = frame;
    item->image = UIFactory::CreateImage(&frame->gameObject(), "Portrait", Color::White(),
                                         {{0.5f, 0.5f}, {}, {72, 72}});
    auto* press = frame->gameObject().AddComponent<Button>();
    // The button's state tint goes to the portrait, so it does not disturb the frame colour that
    // marks the selection.
    press->targetGraphic = item->image;
    press->onClick.AddListener([item] { item->SelectThisItem(); });
    return item;
}

// The blocker is made before the window and under the same parent, so it lies behind the window
// while covering what was there earlier.
GenericWindow* BuildAvatarPicker(GameObject* root) {
    Image* blocker =
        UIFactory::CreateImage(root, "AvatarPickerBlocker", {0, 0, 0, 1}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    Image* window = UIFactory::CreateImage(root, "AvatarPicker", {0.14f, 0.15f, 0.21f, 1},
                                           {{0.5f, 0.5f}, {}, {520, 380}});
    GameObject* w = &window->gameObject();
    w->AddComponent<CanvasGroup>();
    BindKey(UIFactory::CreateText(w, "Title", "", 26, UIFactory::TopCentre(18, 480, 36)), "loc_tit_avatars",
            true);
    RectTransform* grid = UIFactory::CreateRect(w, "Portraits", UIFactory::TopCentre(64, 470, 200));
    auto* layout = grid->gameObject().AddComponent<GridLayoutGroup>();
    // Five cells fit a line of the 470 units: 5 x 84 plus four gaps of 10 is 460. Two lines take
    // 178 of the 200 in height, so ten portraits fit and an eleventh would run over.
    layout->cellSize = {84, 84};
    layout->spacing = {10, 10};
    auto* picker = w->AddComponent<AvatarManager>();
    picker->spawnPivot = &grid->gameObject();
    picker->pf_Avatar = MakeAvatarItem;
    Button* confirm =
        KeyButton(w, "ConfirmAvatar", "loc_but_ok", {{0.5f, 0}, {-120, 24}, {200, 44}, {0.5f, 0}});
    confirm->onClick.AddListener([picker] { picker->ConfirmSelection(); });
    // The cover over the confirm control while there is nothing to confirm.
    Image* cover = UIFactory::CreateImage(w, "ConfirmCover", {0.14f, 0.15f, 0.21f, 0.7f},
                                          {{0.5f, 0}, {-120, 24}, {204, 48}, {0.5f, 0}});
    // Made after the confirm button, the cover lies over it and catches its clicks while active.
    // It is 2 units wider on each side and 4 taller, so no edge of the button stays free.
    picker->blockBtn = &cover->gameObject();
    auto* opener = w->AddComponent<GenericWindow>();
    opener->canvasBlock = blocker;
    // The window closes from here and not from the confirm listener, so it stays open until the
    // save is accepted.
    picker->onSaved = [opener] { opener->Close(); };
    blocker->gameObject().SetActive(false);
    EscapeCloses::PressOnEscape(KeyButton(w, "CloseAvatars", "loc_but_close",
                                          {{0.5f, 0}, {120, 24}, {200, 44}, {0.5f, 0}},
                                          UIFactory::kQuietText))
        ->onClick.AddListener([opener] { opener->Close(); });
    return opener;
}

// ---- The profile screen's avatar control opens the avatar picker

void BuildProfileControls(ProfileSection* section, GenericWindow* avatars) {
    // Called for two profile screens that share one picker. A null section, or one without the
    // avatar control, is simply left unconnected, so callers need not check first.
    if (!section || !section->changeProfilePicButton) return;
    if (auto* button = section->changeProfilePicButton->GetComponent<Button>())
        button->onClick.AddListener([avatars] { avatars->Open(); });
}

void BuildLeaderboardButtons(UIManagerMainMenu* menu, Leaderboard* board) {
    // The card is found by its object name within the first panel, so renaming it makes both
    // leaderboard buttons disappear without an error.
    GameObject* card = menu->panels.empty() ? nullptr : menu->panels[0]->FindChild("Card");
    if (!card) return;
    // The two buttons open the same board and differ in the flag: true for the ranked list, false
    // for the level list. Centred at -130 and 130 with width 240, they leave a gap of 20.
    KeyButton(card, "RankedBoardButton", "loc_but_leaderboard_ranked",
              {{0.5f, 0}, {-130, 24}, {240, 44}, {0.5f, 0}}, UIFactory::kQuietText)
        ->onClick.AddListener([board] { board->OpenLeaderboard(true); });
    KeyButton(card, "LevelBoardButton", "loc_but_leaderboard_level",
              {{0.5f, 0}, {130, 24}, {240, 44}, {0.5f, 0}}, UIFactory::kQuietText)
        ->onClick.AddListener([board] { board->OpenLeaderboard(false); });
}

}  // namespace

// The menu must already have its home area at panels[0]. The static profile hooks are set first,
// ahead of the profile screen made inside BuildLeaderboard, and the board and picker must exist
// before the buttons that open them are connected.
void BuildBoardScreens(GameObject* root, UIManagerMainMenu* menu) {
    RegisterProfileBackgroundTemplate();
    ProfileSection::pictureOf = [](const std::string& number) {
        // The empty pointer is spelled out because both returns must have one type for the
        // lambda's result to be deduced; a bare nullptr would not compile. Callers get null
        // without a bundle manager and also when the texture does not load.
        if (!AssetBundleManager::instance) return std::shared_ptr<Sprite>();
        // Profile backgrounds are bundle 3.
        std::shared_ptr<Texture> texture = AssetBundleManager::instance->LoadTexture(3, number);
        return texture ? Sprite::Create(std::move(texture)) : nullptr;
    };
    AvatarManager::RelayToServerLink();
    // News and announcements belong to the home area: they go with it when another area opens.
    BuildNews(menu->panels[0]);
    BuildAnnouncements(menu->panels[0]);
    Leaderboard* board = BuildLeaderboard(root);
    GenericWindow* avatars = BuildAvatarPicker(root);
    // The profile area is optional: a menu with three panels or fewer skips it, and a fourth panel
    // without a ProfileSection gives null, which the callee accepts.
    if (menu->panels.size() > 3)
        BuildProfileControls(menu->panels[3]->GetComponent<ProfileSection>(), avatars);
    BuildProfileControls(board->profile, avatars);
    BuildLeaderboardButtons(menu, board);
    auto* rewards = GameObject::Create("RewardsManager", root)->AddComponent<RewardsManager>();
    // No dialog is built here; each call of the stored function asks for one.
    rewards->alertRewardObj = [] { return MakeRewardDialog(); };
}

}  // namespace kyx
