/*
 * Shows the interruption menu's playable cards as buttons with a countdown, and passes the
 * player's choice back to that menu. Create builds everything once and leaves the box closed; from
 * then on Update polls the menu each frame, widening the box while the menu is open and narrowing
 * it to nothing otherwise. filled_ holds the cards now on the buttons: it tells Update when to
 * refill and the click handlers which card was meant.
 */
#include "app/InterruptionPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"

namespace kyx {

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
// Shared by the bar's back, the slice and Update, so a fill of 1 covers the back exactly.
constexpr float kSliceWidth = 560;

// Looked up afresh on each use and possibly null, so callers test the result.
InterruptionMenu* Menu() {
    return InterruptionMenu::instance;
}

// The words complete the title's question, as in "Interrupt at the end of the move phase?". The
// return after the switch covers a value with no case of its own.
std::string MomentText(InterruptionMoment moment) {
    switch (moment) {
        case InterruptionMoment::GameEnd:
            return "the game end";
        case InterruptionMoment::TurnStart:
            return "the turn start";
        case InterruptionMoment::StartingCard:
            return "the starting card";
        case InterruptionMoment::MovePhaseEnd:
            return "the end of the move phase";
        case InterruptionMoment::FactionPhaseStart:
            return "the start of the faction phase";
        case InterruptionMoment::TurnEnd:
            return "the turn end";
    }
    return "this moment";
}

}  // namespace

InterruptionPanel* InterruptionPanel::Create() {
    Canvas* canvas = UIFactory::CreateCanvas("InterruptionPanel", {1280, 720}, 16);
    GameObject* root = &canvas->gameObject();
    auto* panel = root->AddComponent<InterruptionPanel>();
    Image* box =
        UIFactory::CreateImage(root, "InterruptionMenu", kPanel, {{0.5f, 0.5f}, {0, 20}, {640, 470}});
    panel->box_ = &box->gameObject();
    panel->title_ = UIFactory::CreateText(panel->box_, "InterruptionTitle", "", 22,
                                          {{0.5f, 1}, {0, -16}, {600, 32}, {0.5f, 1}});
    UIFactory::CreateImage(panel->box_, "CountdownBack", {0, 0, 0, 0.5f},
                           {{0.5f, 1}, {0, -60}, {kSliceWidth, 14}, {0.5f, 1}});
    // The pivot is the slice's left edge, placed 280 left of centre, so a change of width moves
    // only the right end.
    panel->slice_ = UIFactory::CreateImage(panel->box_, "CountdownSlice", {1, 0.75f, 0.3f, 1},
                                           {{0.5f, 1}, {-kSliceWidth / 2, -60}, {kSliceWidth, 14}, {0, 1}});
    panel->seconds_ = UIFactory::CreateText(panel->box_, "CountdownSeconds", "10", 20,
                                            {{0.5f, 1}, {0, -80}, {120, 28}, {0.5f, 1}});
    for (size_t i = 0; i < kSlots; ++i) {
        // Buttons 42 high at steps of 50 leave gaps of 8: y is -118, then -168, and so on.
        const float y = -118 - 50 * static_cast<float>(i);
        Button* b = UIFactory::CreateButton(panel->box_, "PlayInterruption" + std::to_string(i), "",
                                            {{0.5f, 1}, {0, y}, {580, 42}, {0.5f, 1}});
        // The card is looked up at the time of the click, so a refill needs no new listeners. The
        // bounds test matters because filled_ can be shorter than the slots and is emptied on
        // closing.
        b->onClick.AddListener([panel, i] {
            InterruptionMenu* menu = Menu();
            if (!menu || i >= panel->filled_.size()) return;
            menu->highlighted = panel->filled_[i];
            menu->OnMiniPressedPlayButton(panel->filled_[i]);
        });
        panel->slots_[i] = b;
        panel->slotTexts_[i] = b->gameObject().GetComponentInChildren<Text>();
    }
    panel->preview_ =
        UIFactory::CreateText(panel->box_, "InterruptionRule", "", 16,
                              {{0.5f, 0}, {0, 76}, {600, 40}, {0.5f, 0}}, {0.85f, 0.85f, 0.9f, 1});
    Button* skip =
        UIFactory::CreateButton(panel->box_, "SkipInterruption", "Skip",
                                {{0.5f, 0}, {0, 18}, {200, 46}, {0.5f, 0}}, {0.45f, 0.3f, 0.3f, 1});
    skip->onClick.AddListener([] {
        if (InterruptionMenu* menu = Menu()) menu->Skip();
    });
    // Only the box is closed and switched off. The component sits on the canvas root, which stays
    // active, so Update keeps running and can open it again.
    panel->box_->transform().localScale = {0, 1, 1};
    panel->box_->SetActive(false);
    return panel;
}

bool InterruptionPanel::Shown() const {
    return box_->activeSelf();
}

// Slots past the end of the list are hidden, so a single card leaves just the first button. The
// rule text is that of the first card.
void InterruptionPanel::Refill(const std::vector<InterruptionRFX*>& cards) {
    filled_ = cards;
    for (size_t i = 0; i < kSlots; ++i) {
        const bool used = i < cards.size();
        slots_[i]->gameObject().SetActive(used);
        if (used && slotTexts_[i]) slotTexts_[i]->SetPlainText("Play " + cards[i]->cardName);
    }
    preview_->SetPlainText(cards.empty() ? "" : cards.front()->rule);
}

void InterruptionPanel::Update() {
    InterruptionMenu* menu = Menu();
    const bool open = menu && menu->state == InterruptionMenu::State::open;
    Vector3& scale = box_->transform().localScale;
    // Each frame covers this share of the remaining way: at 60 frames a second it is 0.25, so the
    // width goes 0, 0.25, 0.4375. The clamp stops a long frame from overshooting, as 0.1 seconds
    // would give 1.5.
    const float step = std::clamp(static_cast<float>(15 * Time::deltaTime()), 0.f, 1.f);
    if (open) {
        if (!Shown()) box_->SetActive(true);
        // Easing by shares only approaches 1, so the last thousandth is snapped.
        scale.x = scale.x < 0.999f ? scale.x + (1 - scale.x) * step : 1;
        if (menu->shown != filled_) Refill(menu->shown);
        title_->SetPlainText("Interrupt at " + MomentText(menu->currentMoment) + "?");
        slice_->rectTransform()->sizeDelta.x = kSliceWidth * menu->timerFill;
        if (seconds_->text != menu->timerText) seconds_->SetPlainText(menu->timerText);
        return;
    }
    if (!Shown()) return;
    // Snapping to exactly 0 is what lets the equality test below end the closing.
    scale.x = scale.x > 0.001f ? scale.x - scale.x * step : 0;
    if (scale.x == 0) {
        box_->SetActive(false);
        // Emptied so that the next opening refills the buttons even for the same cards.
        filled_.clear();
    }
}

}  // namespace kyx
