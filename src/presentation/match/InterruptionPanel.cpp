/*
 * Puts the state of InterruptionMenu on screen and sends button presses back to it. Create builds
 * all widgets under an inactive root and switches the root on last. From then on FrameUpdate polls
 * the menu, refills the minis when the offer changes, copies the title and countdown, and reports
 * the highlighted card to the menu. Only the box inside the root is hidden on closing, so the root
 * stays active and can notice the next opening.
 */
#include "src/presentation/match/InterruptionPanel.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};
// Full width of the countdown bar; FrameUpdate multiplies it by the menu's timer fill.
constexpr float kSliceWidth = 680;

// Looked up at each use rather than stored, since there may be no menu; callers test for null.
InterruptionMenu* Menu() {
    return InterruptionMenu::instance;
}

// Completes the title "Interrupt at ...?". A value outside the listed cases falls through to "this
// moment".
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
    kyx::Canvas* canvas = ui::CreateCanvas("InterruptionPanel", {1280, 720}, 16);
    GameObject* root = &canvas->gameObject();
    // Built inactive: the list collects its minis when it is first enabled, once they exist.
    root->SetActive(false);
    kyx::Image* boxImage =
        ui::CreateImage(root, "InterruptionMenu", kPanel, {{0.5f, 0.5f}, {0, 10}, {760, 500}});
    GameObject* box = &boxImage->gameObject();
    kyx::Text* title =
        ui::CreateText(box, "InterruptionTitle", "", 22, {{0.5f, 1}, {0, -14}, {720, 32}, {0.5f, 1}});
    title->alignment = kyx::TextAnchor::UpperCenter;
    ui::CreateImage(box, "CountdownBack", {0, 0, 0, 0.5f},
                    {{0.5f, 1}, {0, -56}, {kSliceWidth, 12}, {0.5f, 1}});
    // The pivot is on the left edge, so that end stays put while the width shrinks: at half fill
    // the bar runs from -340 to 0.
    kyx::Image* slice = ui::CreateImage(box, "CountdownSlice", {1, 0.75f, 0.3f, 1},
                                        {{0.5f, 1}, {-kSliceWidth / 2, -56}, {kSliceWidth, 12}, {0, 1}});
    kyx::Text* seconds =
        ui::CreateText(box, "CountdownSeconds", "10", 20, {{0.5f, 1}, {0, -72}, {120, 28}, {0.5f, 1}});
    seconds->alignment = kyx::TextAnchor::UpperCenter;
    GameObject* minis =
        &ui::CreateRect(box, "Minis", {{0, 1}, {24, -110}, {440, 5 * 52}, {0, 1}})->gameObject();
    // Rows are 52 apart and 46 tall, which leaves a gap of 6. The parent's height of 5 * 52 has to
    // follow kSlots.
    for (size_t i = 0; i < kSlots; ++i)
        FF_MiniDesigner::Create<FF_MiniDesignerExtra>(
            minis, "Mini" + std::to_string(i), {{0, 1}, {0, -52 * static_cast<float>(i)}, {440, 46}, {0, 1}});
    GameObject* preview =
        &ui::CreateRect(box, "Preview", {{1, 1}, {-24, -104}, {240, 336}, {1, 1}})->gameObject();
    auto* group = preview->AddComponent<kyx::CanvasGroup>();
    auto* face =
        FactionCardDesignerCanvas::Create(preview, "PreviewFace", {{0.5f, 1}, {0, 0}, {220, 300}, {0.5f, 1}});
    kyx::Button* play = ui::CreateButton(preview, "PlayPreview", "Play",
                                         {{0.5f, 0}, {0, 0}, {160, 32}, {0.5f, 0}}, {0.25f, 0.45f, 0.3f, 1});
    play->onClick.AddListener([] {
        if (InterruptionMenu* menu = Menu()) menu->OnPressedPlayButton();
    });
    kyx::Button* skip = ui::CreateButton(box, "SkipInterruption", "Skip",
                                         {{0.5f, 0}, {0, 16}, {200, 46}, {0.5f, 0}}, {0.45f, 0.3f, 0.3f, 1});
    skip->onClick.AddListener([] {
        if (InterruptionMenu* menu = Menu()) menu->Skip();
    });

    // Added while the root is inactive, so the fields below are set before the component is first
    // enabled.
    auto* panel = root->AddComponent<InterruptionPanel>();
    panel->disableOnStart = false;  // it narrows shut instead
    panel->box = box;
    panel->title = title;
    panel->timerSliceImg = slice;
    panel->timerTxt = seconds;
    panel->skipButton = skip;
    panel->miniDesignersParent = minis;
    panel->bigCardGroup = group;
    panel->bigCardDesigner = face;
    panel->bigCardBtn = play;
    // The closed state: zero width and inactive, so the first opening widens from nothing.
    box->transform().localScale = {0, 1, 1};
    box->SetActive(false);
    root->SetActive(true);
    return panel;
}

bool InterruptionPanel::Shown() const {
    return box && box->activeSelf();
}

// Stricter than Shown: it also needs a highlighted card, and it is already false while the box
// narrows shut.
bool InterruptionPanel::IsOpen() const {
    const InterruptionMenu* menu = Menu();
    return menu && menu->state == InterruptionMenu::State::open && HighlightedCard();
}

// Keeps each listener's id with its mini, so that OnHidden can remove exactly these. Without that,
// showing the panel again would make one press count twice.
void InterruptionPanel::OnShown() {
    for (FF_MiniDesigner* mini : miniDesigners)
        if (auto* extra = dynamic_cast<FF_MiniDesignerExtra*>(mini))
            playSubscriptions_.emplace_back(
                extra, extra->OnPressedButtonEvent.AddListener([](auto*, FactionCard* card) {
                    if (InterruptionMenu* menu = Menu()) menu->OnMiniPressedPlayButton(card);
                }));
}

void InterruptionPanel::OnHidden() {
    for (auto& [mini, id] : playSubscriptions_) mini->OnPressedButtonEvent.RemoveListener(id);
    playSubscriptions_.clear();
}

// Keeps a copy of the offer, which FrameUpdate compares with the menu's list to see a change.
// Without a menu the list is emptied.
void InterruptionPanel::UpdateList() {
    const InterruptionMenu* menu = Menu();
    filled_ = menu ? menu->shown : std::vector<InterruptionRFX*>{};
    ShowInMinis(filled_);
}

void InterruptionPanel::FrameUpdate() {
    FactionMiniList::FrameUpdate();
    InterruptionMenu* menu = Menu();
    const bool open = menu && menu->state == InterruptionMenu::State::open;
    kyx::Vector3& scale = box->transform().localScale;
    // The share of the remaining way covered this frame. At 60 frames a second it is 0.25, so the
    // width goes 0, 0.25, 0.44; the clamp keeps a long frame from overshooting.
    const float step = std::clamp(static_cast<float>(15 * kyx::Time::deltaTime()), 0.f, 1.f);
    if (open) {
        if (!Shown()) box->SetActive(true);
        // Easing by shares never quite arrives, so the last thousandth snaps to 1.
        scale = scale.x < 0.999f ? kyx::Vector3{scale.x + (1 - scale.x) * step, 1, 1} : kyx::Vector3{1, 1, 1};
        if (menu->shown != filled_) UpdateList();
        // Comes after the refill, so the menu learns the highlight of the list now on screen.
        menu->highlighted = HighlightedCard();
        title->SetPlainText("Interrupt at " + MomentText(menu->currentMoment) + "?");
        timerSliceImg->rectTransform()->sizeDelta.x = kSliceWidth * menu->timerFill;
        if (timerTxt->text != menu->timerText) timerTxt->SetPlainText(menu->timerText);
    } else {
        // Runs on each closed frame, also while narrowing, so no pinned or hovered card carries
        // over to the next opening.
        UnselectCard();
        SetHoveredCard(nullptr);
        if (menu) menu->highlighted = nullptr;
        if (Shown()) {
            scale = scale.x > 0.001f ? kyx::Vector3{scale.x - scale.x * step, 1, 1} : kyx::Vector3{0, 1, 1};
            // An exact test works because the line above sets a true 0 once the width is down to
            // 0.001.
            if (scale.x == 0) {
                box->SetActive(false);
                // Forgetting the offer makes the next opening refill the minis, even if the same
                // cards are offered again.
                filled_.clear();
            }
        }
    }
    if (bigCardBtn) bigCardBtn->gameObject().SetActive(open && HighlightedCard());
}
