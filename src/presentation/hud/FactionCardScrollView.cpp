/*
 * Offers the pickable cards of a hand and passes the chosen id to the waiting SelectFromHand
 * action. OpenHand fills the slots at once but, like Reopen and Close, only raises the open or
 * close flag; Update does the moving, going from closed through opening and open to closing and
 * back. A press looks up the current action anew, hands over the id kept for its slot and leaves
 * sliding the panel out to a call of Close.
 */
#include "src/presentation/hud/FactionCardScrollView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/actions/SelectionActions.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
namespace ui = kyx::UIFactory;

namespace {

constexpr float kSlotWidth = 150, kSlotGap = 8;

}  // namespace

FactionCardScrollView* FactionCardScrollView::Create(kyx::GameObject* parent) {
    const float width = kSlots * (kSlotWidth + kSlotGap) + 24;
    kyx::Image* panel = ui::CreateImage(parent, "FactionCardScrollView", {0.08f, 0.09f, 0.13f, 0.94f},
                                        {{0.5f, 0}, {0, openY}, {width, 300}, {0.5f, 0}});
    kyx::GameObject* root = &panel->gameObject();
    // Kept inactive until the end, because Awake looks for the viewport among the children and
    // those do not exist yet.
    root->SetActive(false);
    kyx::GameObject* viewport =
        &ui::CreateRect(root, "Viewport", {{0.5f, 0.5f}, {0, 0}, {width, 300}})->gameObject();
    auto* view = root->AddComponent<FactionCardScrollView>();
    // The cards in a row from the left; a close-up layout may draw them up and closer together.
    kyx::RectTransform* content = ui::CreateRect(viewport, "Content", {{0.5f, 0.5f}, {0, 0}, {width, 300}});
    auto* row = content->gameObject().AddComponent<kyx::HorizontalLayoutGroup>();
    row->padding = {.left = 12, .top = 8};
    row->spacing = kSlotGap;
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    for (size_t i = 0; i < kSlots; ++i) {
        kyx::GameObject* slot =
            &ui::CreateRect(&content->gameObject(), "CanvasFactionCard" + std::to_string(i),
                            {{0, 0}, {0, 0}, {kSlotWidth, 284}, {0, 0}})
                 ->gameObject();
        auto* face = FactionCardDesignerCanvas::Create(slot, "Face",
                                                       {{0.5f, 1}, {0, 0}, {kSlotWidth, 220}, {0.5f, 1}});
        kyx::Button* button =
            ui::CreateButton(slot, "Button", "", {{0.5f, 0}, {0, 4}, {kSlotWidth - 10, 44}, {0.5f, 0}});
        button->onClick.AddListener([view, i] { view->PressedCardButton(i); });
        view->designers.push_back(face);
        view->buttons.push_back(button);
        view->buttonTexts.push_back(button->gameObject().GetComponentInChildren<kyx::Text>());
    }
    view->cardIDs.resize(kSlots);
    // A child of parent rather than of the panel, so it stays in place when the panel slides below
    // the edge.
    kyx::Button* reopen = ui::CreateButton(parent, "ReopenHand", kyx::Localized("loc_but_match_showhand"),
                                           {{1, 0}, {-16, 48}, {180, 44}, {1, 0}});
    reopen->onClick.AddListener([view] { view->Reopen(); });
    view->reopenButton = &reopen->gameObject();
    view->reopenButton->SetActive(false);
    root->SetActive(true);
    return view;
}

void FactionCardScrollView::Awake() {
    instance = this;
    rect = gameObject().GetComponent<kyx::RectTransform>();
    // The panel is 300 high and placed by its lower edge: closed at y -420, its top lies at -120,
    // wholly below the parent's bottom edge.
    closedPosition = {rect->anchoredPosition.x, closedY};
    openPosition = {rect->anchoredPosition.x, openY};
    rect->anchoredPosition = closedPosition;
    // Relies on the viewport being the first child Create gives the panel; adding another before
    // it would make this switch the wrong object.
    viewport = gameObject().children().empty() ? nullptr : gameObject().children().front().get();
    if (viewport) viewport->SetActive(false);
}

void FactionCardScrollView::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FactionCardScrollView::OpenHand(const std::string& handOwner,
                                     const std::vector<std::string>& pickableIDs, bool buttonActive,
                                     const std::string& buttonText) {
    // With the panel already out, both flags end up set: the open state slides it down and clears
    // close, then the closed state finds open still set and brings it up again.
    if (state == MenuStates::opening || state == MenuStates::open)
        close = true;  // out and in with the new cards
    open = true;
    FactionManager* fm = FactionManager::instance;
    const bool local = handOwner == HubLocalName();
    showing = local ? Showing::hand1 : Showing::hand2;
    size_t slot = 0;
    // Cards found fill the slots from the left without holes, since slot moves on only after a
    // hit: with the second of three ids missing, the third lands in slot 1. Ids beyond the six
    // slots are left out.
    for (const std::string& id : pickableIDs) {
        if (slot >= kSlots) break;
        FactionCard* card = fm ? fm->FindInHand(handOwner, id) : nullptr;
        if (!card) {
            // The step offers only cards of that hand: one that is not there has no slot.
            kyx::Debug::LogError("Hand choice: " + id + " is not in the hand of " + handOwner);
            continue;
        }
        cardIDs[slot] = id;
        designers[slot]->gameObject().parent()->SetActive(true);
        designers[slot]->AssignCard(*card);
        if (buttonActive) {
            buttons[slot]->gameObject().SetActive(true);
            if (buttonTexts[slot]) buttonTexts[slot]->SetPlainText(buttonText);
        }
        ++slot;
    }
    // Unused slots lose their id as well as their face, so no id of an earlier offer lingers in
    // them.
    for (; slot < kSlots; ++slot) {
        cardIDs[slot].clear();
        designers[slot]->gameObject().parent()->SetActive(false);
    }
    if (reopenButton) reopenButton->SetActive(false);
}

void FactionCardScrollView::Reopen() {
    // The slots still hold the last offer, so raising the flag is enough. While closing, it waits
    // until the panel is down.
    if (state == MenuStates::closed || state == MenuStates::closing) open = true;
}

void FactionCardScrollView::Close() {
    // During opening the slide is finished first; only the open state acts on the flag.
    if (state == MenuStates::opening || state == MenuStates::open) close = true;
}

void FactionCardScrollView::OpenMenu() {
    // A round-effect viewer pinned over the hand would hide the cards on offer.
    if (UIManager::instance) UIManager::instance->CloseRoundEffectsViewers();
    if (viewport) viewport->SetActive(true);
    state = MenuStates::opening;
    // The request is used up here; left set, it would bring the panel back after the next close.
    open = false;
}

void FactionCardScrollView::CloseMenu() {
    close = false;
    state = MenuStates::closing;
    if (kyx::KyXSoundManager::instance) kyx::KyXSoundManager::instance->PlayMenuSound();
}

void FactionCardScrollView::PressedCardButton(size_t slot) {
    if (slot >= cardIDs.size()) return;
    GameManager* gm = GameManager::instance;
    // The action is looked up at the press, so once a hand choice is no longer the current action
    // a press selects nothing.
    if (auto* choice = gm ? dynamic_cast<SelectFromHand*>(gm->GetCurrentAction()) : nullptr) {
        kyx::Debug::Log("Selecting card: " + designers[slot]->nameLbl->text + " | " + cardIDs[slot]);
        choice->SelectCard(cardIDs[slot]);
    }
    if (reopenButton) reopenButton->SetActive(false);
}

// The slots' buttons as a pointer finds them: canvas units from the top-left.
void FactionCardScrollView::LogOffer() const {
    std::string line = "Hand on offer:";
    // Canvas rectangles count up from the bottom edge.
    const kyx::RectTransform* canvas = rect;
    while (canvas->parentRect()) canvas = canvas->parentRect();
    // Needed to count heights from the top: on a canvas 1080 high, a button 44 high with its lower
    // edge at 100 has its centre at 1080 - 100 - 22 = 958.
    const float height = canvas->size().y;
    for (size_t i = 0; i < kSlots; ++i) {
        if (cardIDs[i].empty() || !buttons[i]->gameObject().activeInHierarchy()) continue;
        const kyx::Rect r = buttons[i]->gameObject().GetComponent<kyx::RectTransform>()->CanvasRect();
        line += " " + cardIDs[i] + " at " + std::to_string(std::lround(r.x + r.width / 2)) + "," +
                std::to_string(std::lround(height - r.y - r.height / 2)) + ";";
    }
    kyx::Debug::Log(line);
}

void FactionCardScrollView::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    switch (state) {
        case MenuStates::closed: {
            if (viewport && viewport->activeSelf()) viewport->SetActive(false);
            rect->anchoredPosition = closedPosition;
            if (open) OpenMenu();
            // While the choice still waits, the reopen button brings the panel back.
            GameManager* gm = GameManager::instance;
            const bool waiting = gm && dynamic_cast<SelectFromHand*>(gm->GetCurrentAction()) && !open;
            if (reopenButton && reopenButton->activeSelf() != waiting) reopenButton->SetActive(waiting);
            break;
        }
        case MenuStates::opening:
            // A true result means the panel has arrived, so the offer is logged once per opening,
            // with the buttons at their final places.
            if (SkipButton::SlideTowards(rect->anchoredPosition, openPosition, t)) {
                state = MenuStates::open;
                LogOffer();
            }
            break;
        case MenuStates::open:
            rect->anchoredPosition = openPosition;
            if (close) CloseMenu();
            break;
        case MenuStates::closing:
            if (SkipButton::SlideTowards(rect->anchoredPosition, closedPosition, t))
                state = MenuStates::closed;
            break;
        default:
            break;
    }
}
