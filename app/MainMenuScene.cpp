/*
 * Builds the main menu: the player bar, the play card with its match and lesson buttons, and the
 * waiting panel of the matchmaking. Nearly everything shown comes from PlayerData, which may be
 * absent, so its uses are guarded. The three match buttons all go through Play, which settles the
 * deck and the match type before it asks Matchmaking for a room. Two small components refresh the
 * deck line and the waiting texts each frame, while the player's name and figures are read once,
 * when the scene is built.
 */
#include "app/MainMenuScene.h"

#include "app/LessonScreens.h"
#include "app/MenuButtons.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/KyxRegisterGuestAlert.h"
#include "src/account/Matchmaking.h"
#include "src/account/PlayerData.h"
#include "engine/text/RichText.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsPanel.h"

namespace kyx {

namespace {

using UIFactory::Placement;

const Color kMuted{0.75f, 0.77f, 0.82f, 1};

// Shows the waiting panel's texts.
class MatchmakingView : public Component {
  public:
    // The three pointers are filled in by BuildMainMenuScene right after the component is added.
    // Update checks ui alone, so the two texts must be set whenever ui is.
    MatchmakingUI* ui = nullptr;
    Text* text = nullptr;
    Text* clock = nullptr;
    void Update() override {
        if (!ui) return;
        // Until a match is ready the localized "looking" line is shown, looked up again each frame
        // so that it follows a language change; after that the text comes from the matchmaking
        // itself.
        text->text = ui->matchReady ? ui->panelText : Localized("loc_txt_matchmaking_looking");
        clock->text = ui->clockText;
    }
};

// Shows the selected deck; the first deck is taken once the decks arrive (after the first
// faction choice they load while the menu is up).
class DeckLabel : public Component {
  public:
    // The label to write to; it must be set before the first Update, which uses it without a
    // check.
    Text* text = nullptr;
    void Update() override {
        PlayerData* hub = PlayerData::instance;
        if (!hub) return;
        // Waits for isGettingDecks to clear, so that no deck is taken from a list that is still
        // loading. Once the selected deck has cards the condition is false, and a choice made by
        // the player is not overwritten.
        if (hub->selectedDeck.factionCardsID.empty() && !hub->KyxDecks.empty() && !hub->isGettingDecks)
            hub->selectDeck(0);
        // Composed each frame, so a language change follows; the deck's name is the player's own
        // text: shown as typed.
        std::string shown = Localized("loc_txt_menu_nodeck");
        // The test is on the deck's name, not on its cards. Escape keeps markup typed in the name
        // from being read as formatting. A deck named "Wolves" with 25 cards gives the deck word,
        // then ": Wolves (25 ", the cards word and ")".
        if (!hub->selectedDeck.deckName.empty())
            shown = Localized("loc_txt_menu_deck") + ": " + RichText::Escape(hub->selectedDeck.deckName) +
                    " (" + std::to_string(hub->selectedDeck.factionCardsID.size()) + " " +
                    Localized("loc_txt_menu_cards") + ")";
        // Writes the label only when the composed string differs, so unchanged frames leave it
        // alone.
        if (text->text != shown) text->text = shown;
    }
};

// A player who has not finished the lessons or owns no faction deck yet goes to the lessons first.
bool LessonsFirst(const PlayerData& hub) {
    // Either condition is enough: a player who finished the lessons but has no unlocked deck is
    // still sent there.
    return !hub.localPlayer.tutorial_completed || hub.localPlayer.unlocked_decks.empty();
}

// Starts the search for a match of the given room type: "casual", "ranked" or "ai". Does nothing
// when the player data or the matchmaking does not exist.
void Play(const std::string& roomType) {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !Matchmaking::instance) return;
    // Every match from the menu plays the selected deck; a lesson's deck or number never carries over.
    hub->tutorialNumber = -1;
    // A selection with cards replaces the player's list; an empty one leaves the list as it is.
    // The check below then stops the search if there are still no cards.
    if (!hub->selectedDeck.factionCardsID.empty()) hub->localPlayer.cards = hub->selectedDeck.factionCardsID;
    if (hub->localPlayer.cards.empty()) {
        Debug::LogWarning("No deck to play with");
        return;
    }
    // Any room type other than "ranked" and "ai" counts as casual. The type is stored before
    // joining, so it is in place by the time the room request goes out.
    hub->currentMatch.type = roomType == "ranked" ? TypeOfMatch::ranked
                             : roomType == "ai"   ? TypeOfMatch::AI
                                                  : TypeOfMatch::casual;
    Matchmaking::instance->JoinRoom(hub->localPlayer.cards, roomType);
}

}  // namespace

// Lays out the scene for a 1280 by 720 reference canvas. It runs once per scene load, so whatever
// is read from the hub directly here is a snapshot.
void BuildMainMenuScene(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = {0.06f, 0.09f, 0.13f, 1};
    Canvas* canvas = UIFactory::CreateCanvas("MainMenuCanvas", {1280, 720});
    GameObject* root = &canvas->gameObject();
    PlayerData* hub = PlayerData::instance;
    // Covers decks that are already loaded when the menu opens; DeckLabel does the same later for
    // decks that arrive while it is up.
    if (hub && hub->selectedDeck.factionCardsID.empty() && !hub->KyxDecks.empty()) hub->selectDeck(0);

    Image* bar = UIFactory::CreateImage(root, "PlayerBar", {0.12f, 0.13f, 0.18f, 0.94f},
                                        {{0.5f, 1}, {0, 0}, {1280, 90}, {0.5f, 1}});
    // Across the whole width, whatever the window's shape, so the name starts on screen.
    if (auto* rect = bar->gameObject().GetComponent<RectTransform>()) {
        // With the anchors at the two top corners, sizeDelta is the difference from the parent's
        // width: 0 means exactly as wide as the canvas, and 90 remains the bar's height.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->sizeDelta = {0, 90};
    }
    Text* name = UIFactory::CreateText(&bar->gameObject(), "PlayerName", "", 30,
                                       {{0, 0.5f}, {40, 10}, {600, 40}, {0, 0.5f}}, Color::White(),
                                       TextAnchor::MiddleLeft);
    // The player's own name: shown as typed.
    name->SetPlainText(hub ? hub->localPlayer.playerName : std::string());
    Text* details =
        UIFactory::CreateText(&bar->gameObject(), "PlayerDetails", "", 18,
                              {{0, 0.5f}, {40, -22}, {600, 28}, {0, 0.5f}}, kMuted, TextAnchor::MiddleLeft);
    // Without a hub the details line stays empty.
    if (hub) {
        int level = hub->localPlayer.level, rating = hub->localPlayer.mmr,
            credits = hub->localPlayer.common_currency;
        // The three numbers are captured by value, so the listener does not depend on the hub
        // later on, but it also keeps showing the values from when the menu was built. The words
        // around them are looked up whenever the text is composed.
        BindComposed(details, "loc_txt_menu_level", [level, rating, credits](const std::string& levelWord) {
            return levelWord + " " + std::to_string(level) + "   " + Localized("loc_txt_menu_rating") + " " +
                   std::to_string(rating) + "   " + Localized("loc_txt_menu_credits") + " " +
                   std::to_string(credits);
        });
    }

    Image* cardImage = UIFactory::CreateImage(root, "PlayCard", {0.12f, 0.13f, 0.18f, 0.94f},
                                              {{0.5f, 0.5f}, {0, -30}, {460, 420}});
    GameObject* card = &cardImage->gameObject();
    Text* title = UIFactory::CreateText(card, "Title", "", 40, {{0.5f, 1}, {0, -24}, {400, 50}, {0.5f, 1}});
    BindKey(title, "loc_tit_menu_play", true);
    Text* deck =
        UIFactory::CreateText(card, "Deck", "", 18, {{0.5f, 1}, {0, -80}, {400, 28}, {0.5f, 1}}, kMuted);
    // The component sits on the label's own object and finds its text through this pointer.
    deck->gameObject().AddComponent<DeckLabel>()->text = deck;
    auto button = [&](const std::string& objectName, const std::string& key, float y,
                      const std::string& roomType) {
        Button* b = KeyButton(card, objectName, key, {{0.5f, 1}, {0, -y}, {360, 48}, {0.5f, 1}});
        // roomType is copied into the listener, because the reference parameter is gone by the
        // time the button is pressed.
        b->onClick.AddListener([roomType] { Play(roomType); });
    };
    // The steps of 60 leave 12 units between buttons that are 48 high.
    button("CasualButton", "loc_but_menu_casual", 130, "casual");
    button("RankedButton", "loc_but_menu_ranked", 190, "ranked");
    button("AIButton", "loc_but_menu_ai", 250, "ai");
    Button* lessons = KeyButton(card, "LessonsButton", "loc_but_menu_lessons",
                                {{0.5f, 1}, {0, -310}, {360, 40}, {0.5f, 1}}, {0.28f, 0.3f, 0.36f, 1});
    // Passes false for a visit the player chose; the call at the end of this function passes true
    // for a player who must start with the lessons.
    lessons->onClick.AddListener([] { OpenLessonScreen(false); });

    Button* settings = KeyButton(&bar->gameObject(), "SettingsButton", "loc_but_menu_settings",
                                 {{1, 0.5f}, {-40, 0}, {180, 44}, {1, 0.5f}}, {0.28f, 0.3f, 0.36f, 1});
    settings->onClick.AddListener([] {
        // The instance is looked up at the press, so the button works whether the panel was
        // created before or after the menu, and does nothing without one.
        if (SettingsPanel::instance) SettingsPanel::instance->OpenPanel();
    });
    auto* options = GameObject::Create("OptionsLoader")->AddComponent<OptionsLoader>();
    // The log-out option is switched on for the settings opened from this scene.
    options->enableLogOut = true;
    CreateSceneMusic("menu_theme");

    // Added for guests only. It is decided once here, so the button does not appear or vanish if
    // the account changes while the menu is up.
    if (hub && hub->guestAccount) {
        Button* upgrade = KeyButton(card, "GuestAccountButton", "loc_but_menu_keepaccount",
                                    {{0.5f, 1}, {0, -360}, {360, 40}, {0.5f, 1}}, {0.28f, 0.3f, 0.36f, 1});
        auto* check = upgrade->gameObject().AddComponent<CheckGuestAccountButton>();
        upgrade->onClick.AddListener([check] { check->OnClick(); });
    }

    // The waiting panel: "Matchmaking UI" with the panel as its first child.
    auto* mmRoot = UIFactory::CreateRect(root, "Matchmaking UI", {{1, 0}, {-40, 40}, {360, 140}, {1, 0}});
    // The matchmaking component sits on the parent rather than on the panel, so hiding the panel
    // does not deactivate the object that carries it.
    auto* ui = mmRoot->gameObject().AddComponent<MatchmakingUI>();
    Image* panel = UIFactory::CreateImage(&mmRoot->gameObject(), "WaitingPanel", {0.16f, 0.2f, 0.28f, 0.96f},
                                          {{0.5f, 0.5f}, {}, {360, 140}});
    auto* view = panel->gameObject().AddComponent<MatchmakingView>();
    // The view reads its texts from the matchmaking component; all three of its pointers are set
    // before this function returns.
    view->ui = ui;
    view->text = UIFactory::CreateText(&panel->gameObject(), "WaitingText", "", 20,
                                       {{0.5f, 1}, {0, -14}, {330, 30}, {0.5f, 1}});
    view->clock = UIFactory::CreateText(&panel->gameObject(), "Clock", "", 18,
                                        {{0.5f, 1}, {0, -48}, {330, 26}, {0.5f, 1}}, kMuted);
    Button* leave = KeyButton(&panel->gameObject(), "LeaveQueueButton", "loc_but_matchmaking_leave",
                              {{0.5f, 0}, {0, 14}, {300, 40}, {0.5f, 0}}, {0.55f, 0.25f, 0.25f, 1});
    leave->onClick.AddListener([] {
        if (Matchmaking::instance) Matchmaking::instance->CancelMatchMakingButton();
    });
    // Hidden until a search needs it. This comes after the children are created, and nothing in
    // this function shows the panel again.
    panel->gameObject().SetActive(false);

    // Comes last, when the menu behind the lesson screen is complete.
    if (hub && LessonsFirst(*hub)) OpenLessonScreen(true);
}

}  // namespace kyx
