/*
 * Runs the window that asks who starts, from opening to the choice. OpenWindow notes whether it
 * serves a pending pick step; Update then draws the bar from the current step, closes the window
 * when the noted step has ended and chooses the opponent at the time limit. Both buttons and the
 * time-out go through Pick, which hands the choice to the step or to the GameManager and then
 * closes. isOpen drops as soon as closing starts, so a second press during the closing animation
 * does nothing.
 */
#include "src/presentation/hud/TurnOrderPicker.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/TurnActions.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/presentation/hud/SelectTurnOrder.h"
#include "src/presentation/hud/UIManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
// Seconds per processing tick, 50 ticks to the second; it turns a step's tick count into the
// seconds that BarAt and the limit work in.
constexpr float kFixedTick = 0.02f;

KyXAction* Current() {
    return GameManager::instance ? GameManager::instance->GetCurrentAction() : nullptr;
}

bool Muted() {
    return kyx::PlayerData::sfxMute();
}

// Takes the sound as a member function, so the mute setting and a missing sound manager are
// checked in one place for all the window's sounds.
void Sound(void (kyx::KyXSoundManager::*play)()) {
    if (!Muted() && kyx::KyXSoundManager::instance) (kyx::KyXSoundManager::instance->*play)();
}

}  // namespace

float TurnOrderPicker::BarAt(float secondsOpen) {
    // The divisor is 30 while the limit is 31, which gives the full first second; at 16 seconds
    // the result is (31 - 16) / 30 = 0.5. The clamp holds the ends.
    return std::clamp((kLimitSeconds - secondsOpen) / 30.f, 0.f, 1.f);
}

TurnOrderPicker* TurnOrderPicker::Create(kyx::GameObject* parent) {
    kyx::Image* box =
        ui::CreateImage(parent, "TurnOrderPicker", kPanel, {{0.5f, 0}, {0, 56}, {560, 150}, {0.5f, 0}});
    kyx::GameObject* root = &box->gameObject();
    ui::CreateText(root, "PickerTitle", kyx::Localized("loc_txt_match_pickertitle"), 22,
                   {{0.5f, 1}, {0, -14}, {520, 32}, {0.5f, 1}});
    auto* picker = root->AddComponent<TurnOrderPicker>();
    picker->window = root;
    // One pass per player, the local one left of the centre at x -130 and the opponent right at
    // 130; the icon, name and button are all placed relative to that x.
    for (bool opponent : {false, true}) {
        const float x = opponent ? 130.f : -130.f;
        kyx::Image* icon = ui::CreateImage(root, opponent ? "IconImage2" : "IconImage1", Color::White(),
                                           {{0.5f, 0}, {x - 125, 45}, {20, 20}});
        icon->raycastTarget = false;
        kyx::Text* name = ui::CreateText(root, opponent ? "P2Name" : "P1Name", "", 16,
                                         {{0.5f, 0}, {x + 12, 82}, {220, 24}}, {0.78f, 0.8f, 0.86f, 1});
        kyx::Button* b = ui::CreateButton(
            root, opponent ? "OpponentStarts" : "IStart",
            kyx::Localized(opponent ? "loc_but_match_opponentstarts" : "loc_but_match_istart"),
            {{0.5f, 0}, {x, 22}, {220, 46}, {0.5f, 0}});
        // The lambda copies both values, because opponent is a loop variable that is gone by the
        // time the button is pressed.
        b->onClick.AddListener(
            [picker, opponent] { opponent ? picker->PickOpponent() : picker->PickSelf(); });
        (opponent ? picker->iconImage2 : picker->iconImage1) = icon;
        (opponent ? picker->p2NameText : picker->p1NameText) = name;
        (opponent ? picker->button2 : picker->button1) = b;
    }
    kyx::Image* bar =
        ui::CreateImage(root, "TimerBar", {1, 0.86f, 0.45f, 1}, {{0.5f, 0}, {0, 4}, {520, 6}, {0.5f, 0.5f}});
    bar->raycastTarget = false;
    picker->timerBar = &bar->gameObject();
    // Held down, the pointer lets the board show through the window.
    picker->group_ = root->AddComponent<kyx::CanvasGroup>();
    root->AddComponent<HideTurnOrderPicker>();
    SelectTurnOrder::CreatePair();
    return picker;
}

// Works on gameObject() and not on window, which Create fills in only after it has added this
// component.
void TurnOrderPicker::Awake() {
    instance = this;
    isOpen = false;
    // Found at once by the steps that open it, shown only while open.
    gameObject().SetActive(false);
}

void TurnOrderPicker::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TurnOrderPicker::OpenWindow() {
    if (isOpen) return;
    isOpen = true;
    Sound(&kyx::KyXSoundManager::PlayYourTurnSound);
    window->SetActive(true);
    // Starts at zero width so that the tween unfolds the window sideways.
    window->transform().localScale = {0, 1, 1};
    kyx::Tweens::Scale(window, {1, 1, 1}, 0.25f).SetEase(kyx::Ease::OutBack);
    // CloseWindow turned the buttons off, so a later opening has to turn them on again.
    button1->interactable = button2->interactable = true;
    GameManager* gm = GameManager::instance;
    // Only the front of the queue counts. The step is held weakly, so the window does not keep a
    // finished step alive, and Update can tell from the failed lock that it is gone.
    openedForPick_ = gm && !gm->pendingActions.empty() && gm->pendingActions.front()->IsTurnOrderPickAction();
    openedFor_ = openedForPick_ ? gm->pendingActions.front() : nullptr;
    // The board's start pictures make the match's first choice too.
    if (openedForPick_) SelectTurnOrder::ShowPair(true);
    kyx::Debug::Log("Turn order: choose who starts");
}

float TurnOrderPicker::BarScale() const {
    return timerBar->transform().localScale.x;
}

void TurnOrderPicker::Update() {
    kyx::Vector3& bar = timerBar->transform().localScale;
    if (!isOpen) {
        bar.x = 0;
        return;
    }
    if (group_) group_->alpha = HideTurnOrderPicker::hidden ? kSeeThrough : 1.f;
    if (openedForPick_) {
        std::shared_ptr<KyXAction> step = openedFor_.lock();
        // The noted step has been released or its ticks have run below zero, so the choice was
        // made elsewhere: close without picking.
        if (!step || step->processTicks < 0) return CloseWindow();
    }
    KyXAction* current = Current();
    // This kind of step keeps its own time and supplies the bar's share directly, so the limit
    // below does not apply to it.
    if (auto* eog = dynamic_cast<SelectEOGOrderAction*>(current)) {
        bar.x = eog->timeLeftNormalized;
        return;
    }
    auto* pick = dynamic_cast<TurnOrderPickAction*>(current);
    // While some other step runs, the bar stays where it was and no time-out can happen.
    if (current && !pick) return;
    // The step's own ticks: fixed, whatever the frame rate.
    const float open =
        pick ? static_cast<float>(pick->initialProcessTicks - pick->processTicks) * kFixedTick : 0;
    // Ticks count down, so the time open is the start value minus what is left: from 1850 with
    // 1050 left, 800 ticks make 16 seconds and half a bar. With no current step the time is 0 and
    // the bar stays full.
    bar.x = BarAt(open);
    if (pick && open >= kLimitSeconds) {
        // This also closes the window, so the next Update returns early and the time-out happens
        // once.
        PickOpponent();
        if (UIManager::instance)
            UIManager::instance->ShowLocalMessage(kyx::Localized("loc_txt_match_message_oppstart"));
    }
}

// The current step decides who receives the choice: a SelectEOGOrderAction takes the starter's
// name, while a pick step, or no step at all, goes through the GameManager. During any other step
// nothing is sent, but the window still closes.
void TurnOrderPicker::Pick(bool opponentStarts) {
    if (!isOpen) return;
    KyXAction* current = Current();
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    if (auto* eog = dynamic_cast<SelectEOGOrderAction*>(current)) {
        if (hub)
            eog->SelectOrder(opponentStarts ? hub->oponentPlayer.playerName : hub->localPlayer.playerName);
    } else if ((!current || current->IsTurnOrderPickAction()) && GameManager::instance)
        GameManager::instance->PickTurnOrder(opponentStarts);
    CloseWindow();
}

void TurnOrderPicker::PickOpponent() {
    kyx::Debug::Log("Trying to pick opp!");
    if (!isOpen) return;
    Sound(&kyx::KyXSoundManager::PlayMenuSound);
    Sound(&kyx::KyXSoundManager::PlayYourTurnSound);
    Pick(true);
}

void TurnOrderPicker::PickSelf() {
    kyx::Debug::Log("Trying to pick self!");
    if (!isOpen) return;
    Sound(&kyx::KyXSoundManager::PlayMenuSound);
    Pick(false);
}

void TurnOrderPicker::CloseWindow() {
    if (!isOpen) return;
    // Cleared before anything else, so that repeated calls return at once and HardClose may hide
    // the window when the tween ends.
    isOpen = false;
    SelectTurnOrder::ShowPair(false);
    if (group_) group_->alpha = 1;
    Sound(&kyx::KyXSoundManager::PlayMenuSound);
    button1->interactable = button2->interactable = false;
    kyx::Tweens::Scale(window, {0, 1, 1}, 0.15f).SetEase(kyx::Ease::OutSine).OnComplete([this] {
        HardClose();
    });
}

void TurnOrderPicker::HardClose() {
    // The window may have been opened again during the 0.15 second shrink; then the late callback
    // must leave it visible.
    if (!isOpen) window->SetActive(false);
}

void TurnOrderPicker::Colorize(int opponentFaction) {
    kyx::PlayerData* hub = kyx::PlayerData::instance;
    if (!hub) return;
    auto tint = [&](kyx::Image* icon, int faction) {
        // A faction outside the colour table leaves the icon as it is.
        if (faction < 0 || faction >= static_cast<int>(hub->factionColors.size())) return;
        Color c = hub->factionColors[static_cast<size_t>(faction)];
        icon->color = {c.r, c.g, c.b, 0.25f};
    };
    tint(iconImage1, static_cast<int>(hub->LocalDeckFaction()));
    tint(iconImage2, opponentFaction);
    // Names are outside text: fitted to their place with an ellipsis.
    auto fit = [](kyx::Text* label, const std::string& name) {
        label->SetPlainText(name);
        std::u32string codes = kyx::Utf8::Decode(name);
        // Cuts whole code points, so a multi-byte character is not split, and leaves at least one.
        // The limit of 216 keeps a little room inside the label's 220.
        while (codes.size() > 1 && label->preferredWidth() > 216) {
            codes.pop_back();
            label->SetPlainText(kyx::Utf8::Encode(codes) + "\u2026");
        }
    };
    fit(p1NameText, hub->localPlayer.playerName);
    fit(p2NameText, hub->oponentPlayer.playerName);
    if (SelectTurnOrder::alpha)
        SelectTurnOrder::alpha->Colorize(static_cast<int>(hub->LocalDeckFaction()),
                                         hub->localPlayer.playerName);
    if (SelectTurnOrder::razor)
        SelectTurnOrder::razor->Colorize(opponentFaction, hub->oponentPlayer.playerName);
}
