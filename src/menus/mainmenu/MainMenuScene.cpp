#include "src/menus/mainmenu/MainMenuScene.h"

#include "src/community/BoardScreens.h"
#include "src/menus/CollectionScreens.h"
#include "src/menus/DeckScreens.h"
#include "src/menus/InfoWindows.h"
#include "src/lessons/LessonScreens.h"
#include "src/menus/KyXButton.h"
#include "src/presentation/props/MenuProps.h"
#include "src/menus/ShopScreens.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/text/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/community/AchievementManager.h"
#include "src/community/ActivityMeter.h"
#include "src/community/ProfileScreen.h"
#include "src/community/ProfileSection.h"
#include "src/community/MatchHistoryView.h"
#include "src/community/FriendListButton.h"
#include "src/community/FriendListManager.h"
#include "src/community/MissionsPanel.h"
#include "src/community/NotificationManager.h"
#include "src/community/SyndicateManager.h"
#include "src/community/GetDataToUI.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/DecksSection.h"
#include "src/menus/Menu.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/PermanentMenus.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/menus/Widgets.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/DynamicGetDataToUI.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsPanel.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kPanel{0.12f, 0.13f, 0.18f, 1};

// Shows the waiting panel's texts.
class MatchmakingView : public Component {
  public:
    MatchmakingUI* ui = nullptr;
    Text* text = nullptr;
    Text* clock = nullptr;
    void Update() override {
        if (!ui) return;
        text->text = ui->matchReady ? ui->panelText : Localized("loc_txt_matchmaking_looking");
        clock->text = ui->clockText;
    }
};

// The play button follows the queue: queued while the server link waits for a room, back in the
// menu once it has left the queue.
class QueueLook : public Component {
  public:
    PlayButton* button = nullptr;
    void Update() override {
        const bool queued = NetworkManager::instance && NetworkManager::instance->isInMatchmaking;
        if (queued == queued_) return;
        queued_ = queued;
        button->playButtonState = queued ? PlayButtonState::inQueue : PlayButtonState::inMenu;
    }

  private:
    bool queued_ = false;
};

// Shows the selected deck; the one chosen last (else the first) is taken once the decks arrive (after the
// first faction choice they load while the menu is up).
class DeckLabel : public Component {
  public:
    Text* text = nullptr;
    void Update() override {
        PlayerData* hub = PlayerData::instance;
        if (!hub) return;
        if (hub->selectedDeck.factionCardsID.empty() && !hub->KyxDecks.empty() && !hub->isGettingDecks)
            hub->SelectRememberedDeck();
        // Composed each frame, so a language change follows; the deck's name is the player's own
        // text: shown as typed.
        std::string shown = Localized("loc_txt_menu_nodeck");
        if (!hub->selectedDeck.deckName.empty())
            shown = Localized("loc_txt_menu_deck") + ": " + RichText::Escape(hub->selectedDeck.deckName) +
                    " (" + std::to_string(hub->selectedDeck.factionCardsID.size()) + " " +
                    Localized("loc_txt_menu_cards") + ")";
        if (text->text != shown) text->text = shown;
    }
};

// The counters show where credits, DNA and packs are spent and earned (home, the play section, the
// collection, the shop): the profile and the syndicate screens have their own lists and buttons in
// that corner.
class CountersWithAreas : public Component {
  public:
    UIManagerMainMenu* menu = nullptr;
    GameObject* counters = nullptr;
    void Update() override {
        const bool shown = menu && menu->state != 3 && menu->state != 4;
        if (counters && counters->activeSelf() != shown) counters->SetActive(shown);
    }
};

GameObject* AreaPanel(GameObject* area, const std::string& name, const std::string& titleKey) {
    RectTransform* rect = UIFactory::Stretched(area, name);
    GameObject* panel = &rect->gameObject();
    panel->AddComponent<CanvasGroup>();
    Image* card = UIFactory::CreateImage(panel, "Card", kPanel, {{0.5f, 0.5f}, {0, 0}, {560, 470}});
    BindKey(UIFactory::CreateText(&card->gameObject(), "Title", "", 36, UIFactory::TopCentre(24, 500, 48)),
            titleKey, true);
    panel->SetActive(false);
    return panel;
}

// A text that shows one of the player's values by key.
Text* Bound(GameObject* parent, const std::string& name, const std::string& key, float y, float size = 22,
            Color color = Color::White()) {
    Text* text =
        UIFactory::CreateText(parent, name, "", size, UIFactory::TopCentre(y, 480, size + 12), color);
    text->gameObject().AddComponent<GetDataToUI>()->dataToGet = key;
    return text;
}

void BuildHome(GameObject* home, UIManagerMainMenu* menu, PlayerData* hub) {
    GameObject* card = home->FindChild("Card");
    Text* deck =
        UIFactory::CreateText(card, "Deck", "", 18, UIFactory::TopCentre(84, 500, 28), UIFactory::kMutedText);
    deck->gameObject().AddComponent<DeckLabel>()->text = deck;
    Button* play = KeyButton(card, "PlayButton", "loc_but_home_play", UIFactory::TopCentre(140, 360, 72));
    play->gameObject().AddComponent<Outline>()->effectColor = {0.95f, 0.8f, 0.3f, 1};
    menu->playButton = play->gameObject().AddComponent<PlayButton>();
    play->gameObject().AddComponent<QueueLook>()->button = menu->playButton;
    play->onClick.AddListener([menu] { menu->ChangeState(-1); });
    KeyButton(card, "LessonsButton", "loc_but_menu_lessons", UIFactory::TopCentre(240, 360, 44),
              UIFactory::kQuietText)
        ->onClick.AddListener([] { OpenLessonScreen(false); });
    if (hub && hub->guestAccount) {
        Button* upgrade = KeyButton(card, "GuestAccountButton", "loc_but_menu_keepaccount",
                                    UIFactory::TopCentre(300, 360, 44), UIFactory::kQuietText);
        auto* check = upgrade->gameObject().AddComponent<CheckGuestAccountButton>();
        upgrade->onClick.AddListener([check] { check->OnClick(); });
    }
}

// The profile area shows one loaded profile: the player's own from the profile button, another
// player's from the friends panel or a search. Its match history lists the profile shown.
void BuildProfile(GameObject* profile) {
    if (GameObject* card = profile->FindChild("Card")) card->SetActive(false);
    ProfileScreenControls controls;
    controls.openHistory = [] {
        if (ProfileSection::loadedProfileUserName.empty())
            if (PlayerData* hub = PlayerData::instance)
                ProfileSection::loadedProfileUserName = hub->localPlayer.playerName;
        MatchHistoryView::Open();
    };
    BuildProfileScreen(profile, controls);
}

// The activity meter's pictures: one to three lit signal bars.
std::vector<std::shared_ptr<Sprite>> ActivitySprites() {
    constexpr int w = 36, h = 28, bars = 3, barWidth = 8, gap = 4;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int level = 0; level < bars; ++level) {
        std::vector<uint32_t> rgba(w * h, 0);
        for (int b = 0; b < bars; ++b) {
            const uint32_t colour = b <= level ? 0xFFFFFFFFu : 0xFFFFFF50u;
            const int top = h - (h * (b + 1)) / bars;
            for (int y = top; y < h; ++y)
                for (int x = b * (barWidth + gap); x < b * (barWidth + gap) + barWidth; ++x)
                    rgba[y * w + x] = colour;
        }
        sprites.push_back(
            Sprite::Create(Texture::FromPixels(w, h, rgba, "activity_" + std::to_string(level))));
    }
    return sprites;
}

// The play section: the multiplayer and single-player halves, each with its deck-choice buttons.
GameObject* BuildPlaySection(GameObject* area, UIManagerMainMenu* menu) {
    GameObject* section = AreaPanel(area, "PlaySection", "loc_tit_menu_play");
    GameObject* card = section->FindChild("Card");
    auto* halves = section->AddComponent<PlaySection>();
    Text* deck = UIFactory::CreateText(card, "PlayDeck", "", 18, UIFactory::TopCentre(84, 500, 28),
                                       UIFactory::kMutedText);
    deck->gameObject().AddComponent<DeckLabel>()->text = deck;
    Button* multi = KeyButton(card, "MultiplayerTab", "loc_but_menu_multiplayer",
                              {{0.5f, 1}, {-92, -124}, {176, 40}, {0.5f, 1}}, UIFactory::kQuietText);
    Button* single = KeyButton(card, "SingleplayerTab", "loc_but_menu_singleplayer",
                               {{0.5f, 1}, {92, -124}, {176, 40}, {0.5f, 1}}, UIFactory::kQuietText);
    auto half = [&](const std::string& name) {
        RectTransform* rect =
            UIFactory::CreateRect(card, name, {{0.5f, 1}, {0, -180}, {500, 200}, {0.5f, 1}});
        rect->gameObject().AddComponent<CanvasGroup>();
        halves->panels.push_back(&rect->gameObject());
        return &rect->gameObject();
    };
    GameObject* multiplayer = half("Multiplayer");
    GameObject* singleplayer = half("Singleplayer");
    singleplayer->SetActive(false);
    multi->onClick.AddListener([halves] { halves->MoveToPoint(0); });
    single->onClick.AddListener([halves] { halves->MoveToPoint(1); });
    auto matchButton = [&](GameObject* parent, const std::string& objectName, const std::string& key, float y,
                           TypeOfMatch type) {
        Button* b = KeyButton(parent, objectName, key, UIFactory::TopCentre(y, 360, 48));
        auto* opener = b->gameObject().AddComponent<OpenDeckSelector>();
        opener->matchType = type;
        opener->deckSelector = [] {
            if (DeckSelector::instance) DeckSelector::instance->OpenDeckSelector();
        };
        b->onClick.AddListener([opener] { opener->OpenSelector(); });
    };
    matchButton(multiplayer, "CasualButton", "loc_but_menu_casual", 0, TypeOfMatch::casual);
    matchButton(multiplayer, "RankedButton", "loc_but_menu_ranked", 60, TypeOfMatch::ranked);
    matchButton(singleplayer, "AIButton", "loc_but_menu_ai", 0, TypeOfMatch::AI);
    KeyButton(singleplayer, "PlayLessonsButton", "loc_but_menu_lessons", UIFactory::TopCentre(60, 360, 44),
              UIFactory::kQuietText)
        ->onClick.AddListener([] { OpenLessonScreen(false); });
    EscapeCloses::PressOnEscape(KeyButton(card, "BackButton", "loc_but_back",
                                          UIFactory::TopCentre(404, 240, 44), UIFactory::kQuietText))
        ->onClick.AddListener([menu] { menu->ChangeState(0); });
    menu->playPanel = section;
    return section;
}

void BuildTopBar(GameObject* root, UIManagerMainMenu* menu, PlayerData* hub) {
    Image* bar =
        UIFactory::CreateImage(root, "PlayerBar", kPanel, {{0.5f, 1}, {0, 0}, {1280, 90}, {0.5f, 1}});
    // Across the whole width, whatever the window's shape, so the name starts on screen.
    RectTransform* rect = bar->rectTransform();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 90};
    GameObject* b = &bar->gameObject();
    Text* name = UIFactory::CreateText(b, "PlayerName", "", 26, {{0, 0.5f}, {24, 12}, {260, 36}, {0, 0.5f}},
                                       Color::White(), TextAnchor::MiddleLeft);
    name->enableWordWrapping = false;
    name->enableAutoSizing = true;
    name->fontSizeMax = 26;
    // The player's own name: shown as typed.
    name->SetPlainText(hub ? hub->localPlayer.playerName : std::string());
    menu->playerName = name;
    Text* details =
        UIFactory::CreateText(b, "PlayerDetails", "", 15, {{0, 0.5f}, {24, -20}, {280, 24}, {0, 0.5f}},
                              UIFactory::kMutedText, TextAnchor::MiddleLeft);
    details->enableAutoSizing = true;
    details->fontSizeMax = 15;
    if (hub) {
        int level = hub->localPlayer.level, rating = hub->localPlayer.mmr;
        BindComposed(details, "loc_txt_menu_level", [level, rating](const std::string& levelWord) {
            return levelWord + " " + std::to_string(level) + "   " + Localized("loc_txt_menu_rating") + " " +
                   std::to_string(rating);
        });
    }
    // The areas: home, collection, shop, profile, syndicate; the marker slides under the current one.
    // Their row takes the room between the player's details and the friends button, shrinking
    // whole on windows narrower than 16:9.
    RectTransform* room = UIFactory::Stretched(b, "AreaEntries");
    room->SetOffsetMin({360, 0});
    room->SetOffsetMax({-360, 0});
    RectTransform* row = UIFactory::CreateRect(&room->gameObject(), "AreaRow", {{0.5f, 0.5f}, {}, {520, 40}});
    row->gameObject().AddComponent<FitParentWidth>();
    GameObject* entries = &row->gameObject();
    const char* const keys[] = {"loc_but_home_home", "loc_but_home_collection", "loc_but_home_shop",
                                "loc_but_home_profile", "loc_but_home_syndicate"};
    const char* const names[] = {"HomeButton", "CollectionButton", "ShopButton", "ProfileButton",
                                 "SyndicateButton"};
    for (int i = 0; i < 5; ++i) {
        Button* entry = KeyButton(entries, names[i], keys[i],
                                  {{0.5f, 0.5f}, {-210.f + 105 * i, 0}, {100, 40}}, UIFactory::kQuietText);
        entry->onClick.AddListener([menu, i] { menu->ChangeState(i); });
        if (i == 3)
            entry->onClick.AddListener([menu] {
                if (auto* section = menu->panels[3]->GetComponent<ProfileSection>())
                    section->LoadLocalProfile();
            });
        RectTransform* at = RectTransform::Of(&entry->gameObject());
        if (i == 0) menu->homeTxt = at;
        if (i == 1) menu->collectionTxt = at;
        if (i == 2) menu->shopTxt = at;
        if (i == 3) menu->profileTxt = at;
        if (i == 4) menu->syndicateTxt = at;
    }
    // The friends button: its first child is the badge with the unread and request count.
    Button* friends = KeyButton(b, "FriendPanelIcon", "loc_tit_friends",
                                {{1, 0.5f}, {-180, 0}, {120, 44}, {1, 0.5f}}, UIFactory::kQuietText);
    Image* badge = UIFactory::CreateImage(&friends->gameObject(), "Badge", {0.85f, 0.2f, 0.2f, 1},
                                          {{1, 1}, {6, 6}, {28, 24}});
    friends->gameObject().children().back()->SetSiblingIndex(0);
    UIFactory::CreateText(&badge->gameObject(), "Count", "", 14, {{0.5f, 0.5f}, {}, {28, 24}});
    badge->gameObject().SetActive(false);
    auto* opener = friends->gameObject().AddComponent<FriendListButton>();
    opener->icon = friends->gameObject().GetComponent<Image>();
    friends->onClick.AddListener([opener] { opener->OpenFriendList(); });
    // The server's activity, beside the player's details.
    Image* activity =
        UIFactory::CreateImage(b, "ActivityMeter", Color::White(), {{0, 0.5f}, {334, 0}, {36, 28}});
    auto* meter = activity->gameObject().AddComponent<ActivityMeter>();
    meter->sprites = ActivitySprites();
    activity->sprite = meter->sprites.front();
    // In the entries' row, so it shrinks and moves with them: 6 above the bar's bottom edge.
    Image* marker = UIFactory::CreateImage(entries, "SelectorIndicator", {0.95f, 0.8f, 0.3f, 1},
                                           {{0.5f, 0}, {-210, -19}, {100, 4}});
    menu->selectorIndicator = marker->rectTransform();
    // The options menu's gear, left of the friends button: the quick switches, and the settings.
    CreatePermanentMenuCanvas();
    Button* options = UIFactory::CreateButton(
        b, "OptionsMenuButton", "\u2699", {{1, 0.5f}, {-306, 0}, {44, 44}, {1, 0.5f}}, UIFactory::kQuietText);
    options->gameObject().AddComponent<ButtonClickSound>();
    options->onClick.AddListener([] {
        if (PermanentMenuCanvas::instance) PermanentMenuCanvas::instance->OpenOptions();
    });
    KeyButton(b, "SettingsButton", "loc_but_menu_settings", {{1, 0.5f}, {-20, 0}, {150, 44}, {1, 0.5f}},
              UIFactory::kQuietText)
        ->onClick.AddListener([] {
            if (SettingsPanel::instance) SettingsPanel::instance->OpenPanel();
        });
}

// The syndicate area holds the syndicate screen in place of the area's card.
void BuildSyndicate(GameObject* area) {
    if (GameObject* card = area->FindChild("Card")) card->SetActive(false);
    SyndicateManager::Create(area);
}

// A hollow square of 3-pixel sides, drawn nine-sliced round a button.
std::shared_ptr<Sprite> FrameSprite() {
    constexpr int side = 12, edge = 3;
    std::vector<uint32_t> rgba(side * side, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (x < edge || y < edge || x >= side - edge || y >= side - edge)
                rgba[y * side + x] = 0xFFFFFFFFu;
    auto sprite = Sprite::Create(Texture::FromPixels(side, side, rgba, "button_frame"));
    sprite->borderLeft = sprite->borderBottom = sprite->borderRight = sprite->borderTop = edge;
    return sprite;
}

// The missions and achievements buttons, bottom right; the missions button shows its notice colour.
void BuildProgressButtons(GameObject* root, PlayerData* hub) {
    Button* missions =
        KeyButton(root, "MissionsButton", "loc_tit_missions", {{1, 0}, {-20, 20}, {170, 44}, {1, 0}});
    auto* opener = missions->gameObject().AddComponent<MissionsButton>();
    // The button's tint is its frame: white at rest, the notice colour while missions wait to be seen,
    // so tinting it never whitens the button's face.
    Image* frame = UIFactory::CreateImage(&missions->gameObject(), "Frame", Color::White(), {});
    RectTransform::Of(&frame->gameObject())->Stretch();
    frame->sprite = FrameSprite();
    frame->type = ImageType::Sliced;
    frame->raycastTarget = false;
    opener->relatedImage = frame;
    missions->onClick.AddListener([opener] { opener->OpenMissions(); });
    KeyButton(root, "AchievementsButton", "loc_but_achievements", {{1, 0}, {-200, 20}, {170, 44}, {1, 0}},
              UIFactory::kQuietText)
        ->onClick.AddListener([hub] {
            if (auto* achievements = hub ? hub->gameObject().GetComponent<AchievementManager>() : nullptr)
                achievements->OpenPanel();
        });
}

// The currency counters and the pack opener's button, bottom left of the areas.
void BuildCounters(GameObject* root, UIManagerMainMenu* menu, OpenPackManager* packs) {
    Image* strip = UIFactory::CreateImage(root, "Counters", kPanel, {{0, 0}, {20, 20}, {330, 96}, {0, 0}});
    GameObject* s = &strip->gameObject();
    auto* shown = root->AddComponent<CountersWithAreas>();
    shown->menu = menu;
    shown->counters = s;
    const char* const keys[] = {"loc_txt_menu_credits", "loc_txt_home_dna", "loc_txt_home_packs"};
    const char* const data[] = {"Energy", "ADN", "Packs"};
    for (int i = 0; i < 3; ++i) {
        Text* label = UIFactory::CreateText(s, std::string(data[i]) + "Label", "", 15,
                                            {{0, 1}, {14.f + 104 * i, -10}, {100, 22}, {0, 1}},
                                            UIFactory::kMutedText, TextAnchor::MiddleLeft);
        BindKey(label, keys[i]);
        Text* count = UIFactory::CreateText(s, std::string(data[i]) + "Count", "0", 22,
                                            {{0, 1}, {14.f + 104 * i, -34}, {100, 28}, {0, 1}},
                                            Color::White(), TextAnchor::MiddleLeft);
        count->gameObject().AddComponent<DynamicGetDataToUI>()->dataToGet = data[i];
    }
    // Its first child shows while a pack is owned.
    RectTransform* holder = UIFactory::CreateRect(s, "PacksButton", {{0, 0}, {14, 8}, {300, 28}, {0, 0}});
    Button* open = KeyButton(&holder->gameObject(), "OpenPackButton", "loc_but_home_openpack",
                             {{0.5f, 0.5f}, {}, {300, 28}}, UIFactory::kQuietText);
    holder->gameObject().AddComponent<DynamicGetDataToUI>()->dataToGet = "PacksButton";
    // The credits, right of the counters, on the home area only: elsewhere the areas' own buttons sit there.
    KeyButton(menu->panels[0], "CreditsButton", "loc_but_menu_credits",
              {{0, 0}, {364, 20}, {140, 40}, {0, 0}}, UIFactory::kQuietText)
        ->onClick.AddListener([] { OpenCreditsWindow(); });
    open->onClick.AddListener([menu, packs] {
        menu->OpenPackOpener();
        packs->OpenPackWindow();
    });
}

}  // namespace

void BuildMainMenuScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.06f, 0.09f, 0.13f, 1};
    Canvas* canvas = UIFactory::CreateCanvas("MainMenuCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();
    PlayerData* hub = PlayerData::instance;
    if (hub && hub->selectedDeck.factionCardsID.empty()) hub->SelectRememberedDeck();
    auto* menu = root->AddComponent<UIManagerMainMenu>();
    menu->tutorialMenuCanvasPF = [](bool fast) { return OpenLessonScreen(fast); };

    BuildTopBar(root, menu, hub);
    RectTransform* below = UIFactory::Stretched(root, "Areas");
    below->SetOffsetMax({0, -90});
    // The areas and the counters are laid out for the 1280-wide canvas of a 16:9 window: on narrower
    // windows they shrink whole and keep the full height, so nothing is cut at the right edge and
    // nothing moves over its neighbour.
    RectTransform* area =
        UIFactory::CreateRect(&below->gameObject(), "AreaStage", {{0.5f, 0.5f}, {}, {1280, 630}});
    area->gameObject().AddComponent<FitParentWidth>()->fillHeight = true;
    const struct {
        const char* name;
        const char* title;
    } areas[] = {{"Home", "loc_tit_menu_play"},
                 {"Collection", "loc_but_home_collection"},
                 {"Shop", "loc_but_home_shop"},
                 {"Profile", "loc_but_home_profile"},
                 {"Syndicate", "loc_but_home_syndicate"}};
    for (auto& a : areas) menu->panels.push_back(AreaPanel(&area->gameObject(), a.name, a.title));
    BuildHome(menu->panels[0], menu, hub);
    BuildCollection(menu->panels[1])->toast = [](const std::string& text) {
        if (NotificationManager::instance) NotificationManager::instance->CreateMessage(text);
    };
    BuildShop(menu->panels[2]);
    BuildProfile(menu->panels[3]);
    // A friend's profile from the friends panel: looked up when asked, so a later menu is the one used.
    if (FriendListManager* friends = FriendListManager::instance)
        friends->openProfile = [](const std::string& name) {
            GameObject* canvas = GameObject::Find("MainMenuCanvas");
            auto* shell = canvas ? canvas->GetComponent<UIManagerMainMenu>() : nullptr;
            if (!shell || shell->panels.size() < 4) return;
            shell->ChangeState(3);
            if (auto* section = shell->panels[3]->GetComponent<ProfileSection>()) section->LoadProfile(name);
        };
    BuildSyndicate(menu->panels[4]);
    BuildPlaySection(&area->gameObject(), menu);
    BuildBoardScreens(root, menu);
    BuildCollectionDecks(menu->panels[1]);
    // Built last of the menu's screens: the pack window covers them all while it is open, and
    // the deck chooser and editor cover the menu and its counters.
    OpenPackManager* packs = BuildPackWindow(root, menu);
    BuildCounters(&area->gameObject(), menu, packs);
    // On the home area only: over the other areas they would cover those areas' bottom buttons.
    BuildProgressButtons(menu->panels[0], hub);
    BuildDeckChooser(root);
    BuildDeckEditor(root);
    packs->gameObject().SetSiblingIndex(static_cast<int>(root->children().size()) - 1);
    menu->panels[0]->SetActive(true);
    BuildMenuProps(menu);

    auto* options = GameObject::Create("OptionsLoader")->AddComponent<OptionsLoader>();
    options->enableLogOut = true;
    CreateSceneMusic("menu_theme");

    // The waiting panel: "Matchmaking UI" with the panel as its first child.
    auto* mmRoot = UIFactory::CreateRect(root, "Matchmaking UI", {{1, 0}, {-40, 40}, {360, 140}, {1, 0}});
    auto* ui = mmRoot->gameObject().AddComponent<MatchmakingUI>();
    Image* panel = UIFactory::CreateImage(&mmRoot->gameObject(), "WaitingPanel", {0.16f, 0.2f, 0.28f, 1},
                                          {{0.5f, 0.5f}, {}, {360, 140}});
    auto* view = panel->gameObject().AddComponent<MatchmakingView>();
    view->ui = ui;
    view->text = UIFactory::CreateText(&panel->gameObject(), "WaitingText", "", 20,
                                       {{0.5f, 1}, {0, -14}, {330, 30}, {0.5f, 1}});
    view->clock = UIFactory::CreateText(&panel->gameObject(), "Clock", "", 18,
                                        {{0.5f, 1}, {0, -48}, {330, 26}, {0.5f, 1}}, UIFactory::kMutedText);
    Button* leave = KeyButton(&panel->gameObject(), "LeaveQueueButton", "loc_but_matchmaking_leave",
                              {{0.5f, 0}, {0, 14}, {300, 40}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1});
    leave->onClick.AddListener([] {
        if (Matchmaking::instance) Matchmaking::instance->CancelMatchMakingButton();
    });
    panel->gameObject().SetActive(false);
}

}  // namespace kyx
