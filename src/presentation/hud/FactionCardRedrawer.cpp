/*
 * Runs the opening exchange of faction cards as a small state machine driven by fixed ticks.
 * Create builds the panel hidden; OpenPanel fills it from the top of the local deck and starts the
 * countdown; card clicks only toggle redraws until ConfirmRedraw, called by the button or the
 * time-out, reorders the deck once. FixedUpdate then leads from open through loading, where
 * Exchange swaps the marked faces, to unloading, where HandOff flies the cards down, finishes the
 * waiting step and destroys the panel. Both animations share loadingCounter, which runs on from
 * one into the other up to kDone.
 */
#include "src/presentation/hud/FactionCardRedrawer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/actions/TurnActions.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/presentation/faces/FactionMiniList.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
constexpr float kFaceWidth = 170, kFaceHeight = 240, kFaceGap = 230;
// The overlay of a marked card, frame 0 (just marked) to 3 (fully marked).
constexpr float kOverlayAlpha[] = {0.15f, 0.3f, 0.45f, 0.6f};

// The clamp matters in Exchange, whose return leg keeps counting after t has reached 1: at tick 60
// t would be 36 / 25 = 1.44 and the card would overshoot its slot.
kyx::Vector2 Lerp(kyx::Vector2 a, kyx::Vector2 b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

}  // namespace

FactionCardRedrawer* FactionCardRedrawer::Create(kyx::GameObject* parent) {
    kyx::Image* box = ui::CreateImage(parent, "RedrawPanel", kPanel, {{0.5f, 0.5f}, {0, 0}, {760, 380}});
    kyx::GameObject* root = &box->gameObject();
    // Inactive while it is built: Awake reads the slots of all three cards, so it must not run
    // before the loop below has filled them.
    root->SetActive(false);
    auto* panel = root->AddComponent<FactionCardRedrawer>();
    panel->pickCardsText = &ui::CreateText(root, "PickCardsText", kyx::Localized("loc_txt_match_redrawpick"),
                                           22, {{0.5f, 1}, {0, -10}, {720, 32}, {0.5f, 1}})
                                ->gameObject();
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        kyx::GameObject* slot =
            &ui::CreateRect(
                 root, "RedrawCard" + std::to_string(i),
                 {{0.5f, 0.5f}, {kFaceGap * static_cast<float>(i - 1), 12}, {kFaceWidth, kFaceHeight}})
                 ->gameObject();
        panel->cards[k] = FactionCardDesignerCanvas::Create(
            slot, "Face", {{0.5f, 0.5f}, {0, 0}, {kFaceWidth, kFaceHeight}});
        kyx::Image* overlay = ui::CreateImage(slot, "RedrawMark", {0.85f, 0.2f, 0.15f, kOverlayAlpha[0]},
                                              {{0.5f, 0.5f}, {0, 0}, {kFaceWidth, kFaceHeight}});
        overlay->raycastTarget = false;
        ui::CreateText(&overlay->gameObject(), "MarkText", kyx::Localized("loc_txt_match_redrawback"), 20,
                       {{0.5f, 0.5f}, {0, 0}, {kFaceWidth, 40}});
        overlay->gameObject().SetActive(false);
        panel->redrawImages[k] = overlay;
        // The whole card is its button.
        kyx::Image* hit = ui::CreateImage(slot, "MarkButton", {0, 0, 0, 0},
                                          {{0.5f, 0.5f}, {0, 0}, {kFaceWidth, kFaceHeight}});
        auto* button = hit->gameObject().AddComponent<kyx::Button>();
        button->targetGraphic = hit;
        button->onClick.AddListener([panel, i] { panel->ChangeStatus(i); });
    }
    kyx::Button* confirm = ui::CreateButton(root, "RedrawConfirm", kyx::Localized("loc_but_match_confirm"),
                                            {{0.5f, 0}, {0, 18}, {220, 44}, {0.5f, 0}});
    confirm->onClick.AddListener([panel] { panel->ConfirmRedraw(); });
    panel->confirmButton = &confirm->gameObject();
    kyx::Image* bar = ui::CreateImage(root, "TimerBar", {1, 0.86f, 0.45f, 1}, {{0.5f, 0}, {0, 6}, {720, 5}});
    bar->raycastTarget = false;
    panel->timerBar = &bar->gameObject();
    root->SetActive(true);
    return panel;
}

void FactionCardRedrawer::Awake() {
    instance = this;
    // The slots start at x -230, 0 and 230 and y 12. That puts their exit spots at y 612 and their
    // hand spots at x -69, 0 and 69, far enough apart for faces shrunk to 0.3 of 170, or 51 units.
    for (size_t i = 0; i < 3; ++i) {
        auto* rect = cards[i]->gameObject().parent()->GetComponent<kyx::RectTransform>();
        cardInPos[i] = rect->anchoredPosition;
        cardOutPos[i] = {cardInPos[i].x, cardInPos[i].y + 600};
        // The local hand's place below the panel.
        cardHandPos[i] = {cardInPos[i].x * 0.3f, -330};
    }
    state = MenuStates::closed;
    gameObject().transform().localScale = {0, 0, 0};  // shown once opened
}

void FactionCardRedrawer::OnDestroy() {
    if (instance == this) instance = nullptr;
    // It goes before the match does: the menu registry must not keep it.
    if (MenuManager* menus = MenuManager::instance) {
        std::erase(menus->menus, this);
        std::erase(menus->runtimeMenus, this);
    }
}

void FactionCardRedrawer::BuildCards() {
    FactionManager* fm = FactionManager::instance;
    for (size_t i = 0; i < 3; ++i) {
        // The faces show deck places 0 to 2; a deck with fewer cards leaves the remaining faces as
        // they were.
        if (fm && fm->P1FactionDeck.size() > i) cards[i]->AssignCard(*fm->P1FactionDeck[i]);
        redrawImages[i]->gameObject().SetActive(false);
        redrawFrame[i] = 0;
    }
}

void FactionCardRedrawer::OpenPanel() {
    // A repeated call must not restart the countdown or rebuild the faces under marks already set.
    if (open || state != MenuStates::closed) return;
    BuildCards();
    state = MenuStates::open;
    gameObject().transform().localScale = {1, 1, 1};
    open = true;  // it stays set: the panel opens once
    close = false;
    StartTimer();
    kyx::Debug::Log("Redraw on offer");
}

void FactionCardRedrawer::StartTimer() {
    timerStart = kyx::Time::fixedTickCount();
}

void FactionCardRedrawer::ChangeStatus(int card) {
    card = std::clamp(card, 0, 2);
    const auto k = static_cast<size_t>(card);
    // After confirming, the deck order is settled and Exchange reads redraws to know which faces
    // to swap, so the marks must stay as they were.
    if (confirmed_) return;
    // Only setting a new mark is limited; a marked card can still be unmarked at the limit, which
    // lowers changeCounter and frees a mark for another.
    if (!redraws[k] && changeCounter >= 2) return;  // two at most
    Sound(&kyx::KyXSoundManager::PlayMenuSelectSound);
    redraws[k] = !redraws[k];
    changeCounter += redraws[k] ? 1 : -1;
    kyx::Debug::Log("Redraw mark: " + std::to_string(card) + (redraws[k] ? " on" : " off"));
}

void FactionCardRedrawer::ConfirmRedraw() {
    // Once: a second confirmation (the time-out after a click) would reorder the deck again.
    if (confirmed_) return;
    confirmed_ = true;
    Sound(&kyx::KyXSoundManager::PlayMenuSelectSound);
    confirmButton->SetActive(false);
    pickCardsText->SetActive(false);
    timerBar->SetActive(false);
    for (FactionCardDesignerCanvas* face : cards)
        if (auto* b = face->gameObject().parent()->FindChild("MarkButton"))
            if (auto* button = b->GetComponent<kyx::Button>()) button->interactable = false;
    // The deck is reordered before any animation starts, so when Exchange reads places 0 to 2
    // again at tick 25 it finds the replacement cards there.
    const std::string places =
        FactionManager::instance ? FactionManager::instance->RedrawLocalDeck(redraws) : "0-1-2";
    if (kyx::PlayerData::instance) kyx::PlayerData::instance->localPlayer.redrawCards = places;
    kyx::Debug::Log("Redraw: " + places);
    // FixedUpdate picks this flag up in its open state; on a time-out that happens within the same
    // tick.
    if (IsOpen()) changeCards = true;
}

void FactionCardRedrawer::HidePanel() {
    // Once the exchange has begun IsOpen is false, so the panel can no longer be hidden halfway
    // through it.
    if (!IsOpen()) return;
    gameObject().transform().localScale = {0, 0, 0};
    state = MenuStates::closed;
    open = false;
    close = true;
}

void FactionCardRedrawer::ChangeCards() {
    if (IsOpen()) changeCards = true;
}

kyx::Vector2 FactionCardRedrawer::CardPosition(int card) const {
    return cards[static_cast<size_t>(card)]
        ->gameObject()
        .parent()
        ->GetComponent<kyx::RectTransform>()
        ->anchoredPosition;
}

float FactionCardRedrawer::BarScale() const {
    return timerBar->transform().localScale.x;
}

void FactionCardRedrawer::Place(int card, kyx::Vector2 at) {
    cards[static_cast<size_t>(card)]
        ->gameObject()
        .parent()
        ->GetComponent<kyx::RectTransform>()
        ->anchoredPosition = at;
}

// Moves each mark's fade by at most one frame per tick. For a single fading card changeRedrawFrame
// flips every tick, so the frame moves on every second one: starting from false, the overlay
// appears at frame 0 and reaches frame 3 six ticks later.
void FactionCardRedrawer::OverlayTick() {
    for (size_t i = 0; i < 3; ++i) {
        kyx::GameObject& overlay = redrawImages[i]->gameObject();
        int& frame = redrawFrame[i];
        if (redraws[i]) {
            cards[i]->obscure = true;
            if (!overlay.activeSelf()) {
                overlay.SetActive(true);
                frame = 0;
            } else if (frame < 3) {
                if (changeRedrawFrame) ++frame;
                changeRedrawFrame = !changeRedrawFrame;
            }
        } else if (overlay.activeSelf()) {
            cards[i]->obscure = false;
            if (changeRedrawFrame) {
                if (frame == 0)
                    overlay.SetActive(false);
                else
                    --frame;
            }
            changeRedrawFrame = !changeRedrawFrame;
        }
        Color c = redrawImages[i]->color;
        redrawImages[i]->color = {c.r, c.g, c.b, kOverlayAlpha[std::clamp(frame, 0, 3)]};
    }
}

// One tick of the swap: ticks 1 to 24 lift the marked cards out, 25 changes their faces while they
// are away, 26 to 49 bring them back and the rest up to 100 let them stand. Unmarked cards stay in
// their slots throughout.
void FactionCardRedrawer::Exchange() {
    const int c = ++loadingCounter;
    const bool any = redraws[0] || redraws[1] || redraws[2];
    if (c <= 24) {
        if (!any) {
            // With nothing marked the swap is skipped: the counter jumps to 95, and five more
            // ticks reach 100 and start the hand-off.
            loadingCounter = 95;
            return;
        }
        if (c == 1) Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
        for (int i = 0; i < 3; ++i)
            if (redraws[static_cast<size_t>(i)])
                Place(i,
                      Lerp(cardInPos[static_cast<size_t>(i)], cardOutPos[static_cast<size_t>(i)], c / 25.f));
    } else if (c == 25) {
        Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
        FactionManager* fm = FactionManager::instance;
        for (size_t i = 0; i < 3; ++i) {
            if (!redraws[i]) continue;
            Place(static_cast<int>(i), cardOutPos[i]);
            if (fm && fm->P1FactionDeck.size() > i) cards[i]->AssignCard(*fm->P1FactionDeck[i]);
            // The mark has to be cleared here, because OverlayTick no longer runs once
            // loadingCounter has left 0.
            redrawImages[i]->gameObject().SetActive(false);
            cards[i]->obscure = false;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            if (redraws[static_cast<size_t>(i)])
                Place(i, Lerp(cardOutPos[static_cast<size_t>(i)], cardInPos[static_cast<size_t>(i)],
                              (c - 24) / 25.f));
        if (c >= 100) state = MenuStates::unloading;
    }
}

void FactionCardRedrawer::HandOff() {
    const int before = loadingCounter;
    const int c = ++loadingCounter;
    if (before == 101) {
        for (FactionCardDesignerCanvas* face : cards) face->ShowDescription(false);
        Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
    }
    if (before == 131 || before == 161) Sound(&kyx::KyXSoundManager::PlayCardDrawnSound);
    // The cards leave one after another: the first from 101, the second from 130 and the third
    // from 160, each moving on until the end at 200.
    const int flying = c <= 129 ? 1 : c <= 159 ? 2 : 3;
    // Each tick covers this share of the remaining way, so the cards slow down as they near the
    // hand; with a tick of 0.02 s it is 0.13. The cap at 1 keeps a long tick from overshooting.
    const float factor = std::min(6.5f * static_cast<float>(kyx::Time::fixedDeltaTime()), 1.f);
    for (int i = 0; i < flying; ++i) {
        const auto k = static_cast<size_t>(i);
        Place(i, Lerp(CardPosition(i), cardHandPos[k], factor));
        kyx::Vector3& scale = cards[k]->gameObject().parent()->transform().localScale;
        const float s = scale.x + (0.3f - scale.x) * factor;
        scale = {s, s, s};
    }
    if (c < kDone) return;
    // The step leaves its list here, outside its own tick: kept alive while it does.
    GameManager* gm = GameManager::instance;
    ActionPtr head = gm && !gm->pendingActions.empty() ? gm->pendingActions.front() : nullptr;
    // A front action of another kind is left alone; the panel removes itself either way.
    if (auto* step = dynamic_cast<RedrawAction*>(head.get())) step->Finish();
    kyx::GameObject::Destroy(&gameObject());
}

void FactionCardRedrawer::FixedUpdate() {
    if (!bothPlayersLoaded) return;
    if (loadingCounter == 0) OverlayTick();
    switch (state) {
        case MenuStates::closed:
            break;
        case MenuStates::open: {
            const float open = static_cast<float>(kyx::Time::fixedTickCount() - timerStart) *
                               static_cast<float>(kyx::Time::fixedDeltaTime());
            const float r = kLimitSeconds - open;
            // The limit is 31 seconds but the bar is scaled to 30, so it stays full for the first
            // second; after 16 seconds it stands at 15 / 30, half.
            timerBar->transform().localScale.x = std::clamp(r / 30.f, 0.f, 1.f);
            if (r <= 0) ConfirmRedraw();
            if (close) {
                close = false;
                state = MenuStates::closing;
            }
            if (changeCards) {
                changeCards = false;
                state = MenuStates::loading;
            }
            break;
        }
        case MenuStates::loading:
            Exchange();
            break;
        case MenuStates::unloading:
            HandOff();
            break;
        default:
            break;
    }
}
