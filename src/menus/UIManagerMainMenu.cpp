/*
 * Cross-fades the main menu's panels and animates its play button and top-bar marker. ChangeState
 * and OpenPlaySection start the fades, store the new state and reset once and counter; FixedUpdate
 * then sets the area flags one time and eases the marker towards the new entry until counter runs
 * out. The play button is handed its state from outside and takes on the matching look in its own
 * Update, by comparing that state with the one it handled last.
 */
#include "src/menus/UIManagerMainMenu.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/AnalyticsLog.h"
#include "src/account/NetworkManager.h"
#include "src/account/PlayerData.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

namespace {

constexpr float kFadeSeconds = 0.25f;

// Adds a canvas group to a panel that has none, so any panel can be faded. The panel must not be
// null; both callers test that first.
CanvasGroup* GroupOf(GameObject* panel) {
    auto* group = panel->GetComponent<CanvasGroup>();
    return group ? group : panel->AddComponent<CanvasGroup>();
}

}  // namespace

void FadePanelIn(GameObject* panel) {
    if (!panel) return;
    CanvasGroup* group = GroupOf(panel);
    // Only an inactive panel starts from alpha 0. One still fading out is active, so it keeps its
    // alpha, say 0.4, and rises to 1 from there without a flash.
    if (!panel->activeSelf()) group->alpha = 0;
    panel->SetActive(true);
    // Has to come before the new fade: a fade-out still running would deactivate the panel at its
    // end.
    Tweens::Kill(panel);
    group->interactable = group->blocksRaycasts = true;
    Tweens::Fade(group, 1, kFadeSeconds);
}

void FadePanelOut(GameObject* panel) {
    if (!panel || !panel->activeSelf()) return;
    CanvasGroup* group = GroupOf(panel);
    Tweens::Kill(panel);
    // Input is cut at once, while the panel stays active and visible until the fade ends and the
    // callback deactivates it.
    group->interactable = group->blocksRaycasts = false;
    Tweens::Fade(group, 0, kFadeSeconds).OnComplete([panel] { panel->SetActive(false); });
}

// ---- PlayButton

void PlayButton::Start() {
    // The first child, in order, with a LocalizedText below it gives the title, which stays null
    // if there is none. The icon is looked for on the first child alone.
    title = nullptr;
    for (auto& child : gameObject().children())
        if ((title = child->GetComponentInChildren<LocalizedText>())) break;
    icon = gameObject().children().empty() ? nullptr : gameObject().children().front()->GetComponent<Image>();
    image = gameObject().GetComponent<Image>();
    outline = gameObject().GetComponent<Outline>();
    relatedButton = gameObject().GetComponent<Button>();
    UpdateColors();
    isSelected = false;
    UpdateState();
}

// Takes the present colours as the resting ones, and so only in the menu state: in the play
// section the image wears the outline's colour, which would be stored as colorNormal.
void PlayButton::UpdateColors() {
    if (playButtonState != PlayButtonState::inMenu) return;
    if (image) colorNormal = image->color;
    if (outline) colorHighlight = outline->effectColor;
    if (title && title->GetText()) textStartingColor = title->GetText()->color;
    // Written after the title's colour, so the icon's wins when both exist.
    if (icon) textStartingColor = icon->color;
}

// Runs every frame from Update; comparing the keys first keeps the text from being looked up again
// until the state really changes it.
void PlayButton::UpdateState() {
    if (!title) return;
    const std::string key =
        playButtonState == PlayButtonState::inQueue ? "loc_txt_queue_title" : "loc_but_home_play";
    if (title->key != key) {
        title->key = key;
        title->UpdateText();
    }
}

void PlayButton::SetTitleAndIcon(Color c) {
    if (title && title->GetText()) title->GetText()->color = c;
    if (icon) icon->color = c;
}

// Hovering only selects the button; the highlight follows from isSelected in Update, so a
// selection made without the pointer looks the same.
void PlayButton::OnPointerEnter(PointerEventData&) {
    if (playButtonState == PlayButtonState::inMenu)
        if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

// Gives up the selection only while this button still holds it, so one that has moved elsewhere is
// left alone.
void PlayButton::OnPointerExit(PointerEventData&) {
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() == &gameObject())
        events->SetSelectedGameObject(nullptr);
}

void PlayButton::Update() {
    if (playButtonState == PlayButtonState::inMenu) {
        // A full blend takes 1/7 of a second: at 60 frames a second the step is about 0.117, so
        // nine frames.
        const float step = 7 * float(Time::deltaTime());
        const bool interactable = relatedButton && relatedButton->interactable;
        if (isSelected && interactable) {
            if (_color < 1) {
                _color = std::clamp(_color + step, 0.f, 1.f);
                if (image) image->color = Color::Lerp(colorNormal, colorHighlight, _color);
                // The text runs against the image: at _color 1 the image has colorHighlight and
                // the text colorNormal, which keeps them apart. On the way back the text ends at
                // textStartingColor instead.
                SetTitleAndIcon(Color::Lerp(colorHighlight, colorNormal, _color));
            }
        } else if (_color > 0) {
            _color = std::clamp(_color - step, 0.f, 1.f);
            if (image) image->color = Color::Lerp(colorNormal, colorHighlight, _color);
            SetTitleAndIcon(Color::Lerp(textStartingColor, colorNormal, _color));
        }
    }
    UpdateState();
    // What follows runs only on the frame that sees a new state. inQueue has no branch: it changes
    // the title through UpdateState and keeps the other looks as they were.
    if (playButtonState == oldPlayButtonState) return;
    if (playButtonState == PlayButtonState::inMenu) {
        if (relatedButton) relatedButton->interactable = true;
        if (image) image->color = colorNormal;
        if (outline) outline->effectColor = colorHighlight;
        SetTitleAndIcon(textStartingColor);
    } else if (playButtonState == PlayButtonState::inPlaySection) {
        if (relatedButton) relatedButton->interactable = false;
        SetTitleAndIcon(colorNormal);
        if (image && outline) image->color = outline->effectColor;
    }
    oldPlayButtonState = playButtonState;
}

// ---- PlaySection

void PlaySection::MoveToPoint(int newPosition) {
    // An index outside the list, such as -1, fades every panel out.
    for (int i = 0; i < int(panels.size()); ++i)
        if (i == newPosition)
            FadePanelIn(panels[i]);
        else
            FadePanelOut(panels[i]);
}

// ---- UIManagerMainMenu

void UIManagerMainMenu::ScreenVisit(const std::string& screen) {
    AnalyticsLog::Record("ScreenVisit", {{"screen_name", screen}});
}

void UIManagerMainMenu::Start() {
    // Without player data nothing opens; with it, an unfinished tutorial or an empty list of
    // unlocked decks is enough on its own.
    PlayerData* hub = PlayerData::instance;
    if (hub && (!hub->localPlayer.tutorial_completed || hub->localPlayer.unlocked_decks.empty()) &&
        tutorialMenuCanvasPF)
        tutorialMenuCanvasPF(true);
}

TutorialMenuScreen* UIManagerMainMenu::OpenTutorialMenu() {
    return tutorialMenuCanvasPF ? tutorialMenuCanvasPF(false) : nullptr;
}

void UIManagerMainMenu::ChangeState(int newState) {
    // Must return before the clamp below, which would turn -1 into 0 and open the first panel.
    if (newState == -1) {
        OpenPlaySection();
        ScreenVisit("Play");
        return;
    }
    // Named after the panel of the unclamped index, where there is one.
    if (newState >= 0 && newState < int(panels.size()) && panels[newState])
        ScreenVisit(panels[newState]->name);
    if (playButton)
        playButton->playButtonState = NetworkManager::instance && NetworkManager::instance->isInMatchmaking
                                          ? PlayButtonState::inQueue
                                          : PlayButtonState::inMenu;
    // The upper bound is the panel count itself: with five panels, 9 becomes 5, which matches
    // none, so all fade out. A value below -1 becomes 0.
    newState = std::clamp(newState, 0, int(panels.size()));
    for (int i = 0; i < int(panels.size()); ++i)
        if (i == newState)
            FadePanelIn(panels[i]);
        else
            FadePanelOut(panels[i]);
    if (playPanel && playPanel->activeSelf()) FadePanelOut(playPanel);
    if (selectorIndicator) selectorIndicator->gameObject().SetActive(true);
    state = newState;
    once = false;
    counter = 0;
}

void UIManagerMainMenu::OpenPlaySection() {
    for (GameObject* panel : panels) FadePanelOut(panel);
    FadePanelIn(playPanel);
    if (playButton) playButton->playButtonState = PlayButtonState::inPlaySection;
    if (selectorIndicator) selectorIndicator->gameObject().SetActive(false);
    once = false;
    state = -1;
    counter = 0;
}

void UIManagerMainMenu::HideAllPanels() {
    for (GameObject* panel : panels) FadePanelOut(panel);
    if (playPanel && playPanel->activeSelf()) FadePanelOut(playPanel);
}

// Changes only the state, not the panels: the marker moves to entry 4 while the panels stay as
// they are. Pair each call with ClosePackOpener, since a second opening would store 4 as the state
// to return to.
void UIManagerMainMenu::OpenPackOpener() {
    ScreenVisit("CarbonPackOpen");
    oldState = state;
    state = 4;
    once = false;
    counter = 0;
}

void UIManagerMainMenu::ClosePackOpener() {
    state = oldState;
    once = false;
    counter = 0;
}

// The once flag lets only the first tick after a state change write the areas.
void UIManagerMainMenu::SetAreas(bool profile, bool collection, bool syndicate) {
    if (once) return;
    profileCurrent = profile;
    collectionCurrent = collection;
    syndicateCurrent = syndicate;
    once = true;
}

// Each call covers 30% of the distance left, so from 0 to 100 the marker passes 30, 51 and 65.7.
// The counter rises even without a marker or target, so the work still ends.
void UIManagerMainMenu::MoveSelector(RectTransform* target, float widthScale) {
    ++counter;
    if (!selectorIndicator || !target) return;
    Vector2& p = selectorIndicator->anchoredPosition;
    p = {p.x + (target->anchoredPosition.x - p.x) * 0.3f, p.y};
    Vector3& s = selectorIndicator->transform().localScale;
    s = {s.x + (widthScale - s.x) * 0.2f, s.y + (1 - s.y) * 0.2f, s.z + (1 - s.z) * 0.2f};
}

void UIManagerMainMenu::FixedUpdate() {
    if (state == -1) {
        SetAreas(false, false, false);
        return;
    }
    // After 100 ticks the marker is as good as on its target and is left alone until a state
    // change resets the counter.
    if (state < 0 || state > 4 || counter >= 100) return;
    switch (state) {
        case 0:
            SetAreas(false, false, false);
            MoveSelector(homeTxt, 1);
            break;
        case 1:
            SetAreas(false, true, false);
            MoveSelector(collectionTxt, 0.83f);
            break;
        case 2:
            SetAreas(false, false, false);
            MoveSelector(shopTxt, 1);
            break;
        case 3:
            SetAreas(true, false, false);
            MoveSelector(profileTxt, 1);
            break;
        case 4:
            SetAreas(false, false, true);
            MoveSelector(syndicateTxt, 1.3f);
            break;
    }
}

// ---- OpenDeckSelector, RoundSelectorButton

void OpenDeckSelector::OpenSelector() {
    // Stored before the opener runs, so whatever it opens finds the match kind already set.
    if (PlayerData::instance) PlayerData::instance->currentMatch.type = matchType;
    if (deckSelector) deckSelector();
}

void RoundSelectorButton::ButtonPressed() {
    if (PlayerData::instance) PlayerData::instance->roundSelected = rounds;
    if (panelToClose) panelToClose->SetActive(false);
    if (deckSelector) deckSelector->SetActive(true);
}

}  // namespace kyx
