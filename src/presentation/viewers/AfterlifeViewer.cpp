/*
 * Keeps a column of mini faces in step with the board's afterlife pile and drives the big preview
 * beside it. Pointer events from the minis set two card pointers, pinned and hovered, and a pinned
 * card wins over a hovered one. Update compares the winner with the card on the face and fades
 * from one to the other. UpdateList has to follow a change of the pile, because it also drops a
 * pinned or hovered card that has gone. The pending choice is not stored here: it is looked up
 * from the game's current action whenever it is needed.
 */
#include "src/presentation/viewers/AfterlifeViewer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/GameManager.h"
#include "src/presentation/viewers/AfterlifeDiscardViewer.h"
#include "src/presentation/viewers/MatchViewers.h"

using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

constexpr float kRowHeight = 36;

// Null both without a game and while another kind of action is current; callers treat the two
// alike, as no choice pending.
CommSelectAfterlife* PendingChoice() {
    GameManager* game = GameManager::instance;
    return game ? dynamic_cast<CommSelectAfterlife*>(game->GetCurrentAction()) : nullptr;
}

// Compares card pointers, so another card object with the same name does not count as offered.
bool Offers(const CommSelectAfterlife& choice, const CommunityCard* card) {
    const std::vector<CommunityCard*> offered = choice.Offered();
    return std::find(offered.begin(), offered.end(), card) != offered.end();
}

}  // namespace

AfterlifeViewer* AfterlifeViewer::Create(GameObject* parent, const ui::Placement& listAt,
                                         const ui::Placement& previewAt) {
    GameObject* root = &ui::Stretched(parent, "AfterlifeTab")->gameObject();
    root->SetActive(false);  // shown by the window, which wires the minis then
    kyx::ScrollRect* scroll = ui::CreateScrollView(root, "AfterlifeScroll", listAt);
    scroll->movementType = kyx::ScrollRect::MovementType::Clamped;
    scroll->gameObject().GetComponent<kyx::Image>()->color = kyx::Color::Clear();
    GameObject* minis = &scroll->content->gameObject();
    std::vector<CC_MiniDesigner*> rows;
    // The rows are made once and reused: UpdateList shows, fills and hides them but makes no new
    // ones, so a card past the last row would have no mini.
    for (size_t i = 0; i < kRows; ++i) {
        rows.push_back(CC_MiniDesigner::Create(minis, "Mini" + std::to_string(i),
                                               {{0, 1}, {}, {listAt.size.x - 28, kRowHeight}, {0, 1}}));
        // The column's layout sizes its rows from this, not from their rectangles.
        rows.back()->gameObject().AddComponent<kyx::LayoutElement>()->preferredHeight = kRowHeight;
        rows.back()->gameObject().SetActive(false);
    }
    GameObject* preview = &ui::CreateRect(root, "AfterlifePreview", previewAt)->gameObject();
    auto* group = preview->AddComponent<kyx::CanvasGroup>();
    group->alpha = 0;
    auto* face = CanvasCommCardDesigner::Create(preview, "PreviewFace", {{0.5f, 0.5f}, {}, previewAt.size});
    preview->SetActive(false);

    auto* tab = root->AddComponent<AfterlifeViewer>();
    tab->miniDesignersParent = minis;
    tab->miniDesigners = rows;
    tab->bigCardGroup = group;
    tab->bigCardDesigner = face;
    // The face's own answer takes any card; this one refuses a card the choice does not offer.
    if (face->button) {
        face->button->onClick.RemoveAllListeners();
        face->button->onClick.AddListener([tab] { tab->SelectPinned(); });
    }
    return tab;
}

// Drops earlier listeners first, so that enabling twice cannot leave two on a mini. With two, a
// single press would pin the card and unpin it again at once.
void AfterlifeViewer::OnEnable() {
    Unsubscribe();
    for (CC_MiniDesigner* mini : miniDesigners) {
        mini->afterlife = this;
        subscriptions_.push_back(
            {mini, mini->OnPointerEnterEvent.AddListener([this](CC_MiniDesigner*, CommunityCard* card) {
                 // Hovering counts while the window is minimised as well as while it shows.
                 if (window && window->winMode != AfterlifeDiscardViewer::WindowMode::Closed)
                     hoveredCard_ = card;
             }),
             mini->OnPointerExitEvent.AddListener([this](CC_MiniDesigner*, CommunityCard* card) {
                 // Clears only its own card: if the next mini's enter event arrives before this
                 // exit, the newer hover survives.
                 if (hoveredCard_ == card) hoveredCard_ = nullptr;
             }),
             mini->OnPressedEvent.AddListener(
                 [this](CC_MiniDesigner*, CommunityCard* card) { Pressed(card); })});
    }
}

void AfterlifeViewer::OnDisable() {
    Unsubscribe();
}

void AfterlifeViewer::Unsubscribe() {
    for (const Subscription& s : subscriptions_) {
        s.mini->OnPointerEnterEvent.RemoveListener(s.enter);
        s.mini->OnPointerExitEvent.RemoveListener(s.exit);
        s.mini->OnPressedEvent.RemoveListener(s.pressed);
    }
    subscriptions_.clear();
}

void AfterlifeViewer::Start() {
    if (bigCardGroup) bigCardGroup->alpha = 0;
}

// A press toggles the pin: pressing the pinned card releases it, pressing another moves the pin
// there. Restore turns a minimised window into a showing one first, so the mode test after it
// turns away only a closed window.
void AfterlifeViewer::Pressed(CommunityCard* card) {
    if (!window) return;
    window->Restore();
    if (window->winMode != AfterlifeDiscardViewer::WindowMode::Showing) return;
    // Needed even when the card stays the same: a card already previewed by hovering is equal to
    // the one pinned now, so without this the face would not be built again and would not gain its
    // select button.
    forceRebuild = true;
    if (highlightedCard_ && highlightedCard_ == card) {
        highlightedCard_ = nullptr;
        return;
    }
    highlightedCard_ = card;
    if (MatchViewers::instance) MatchViewers::instance->CloseRoundEffectViewers();
}

bool AfterlifeViewer::ShowSelectButton() const {
    const CommSelectAfterlife* choice = PendingChoice();
    return choice && highlightedCard_ && Offers(*choice, highlightedCard_);
}

void AfterlifeViewer::SelectPinned() {
    CommSelectAfterlife* choice = PendingChoice();
    // The pinned card must also be the one on the face. After a press the pin moves at once but
    // the face follows in the next Update; a click in between is ignored instead of answering with
    // a card the player does not see.
    if (!choice || !highlightedCard_ || highlightedCard_ != cardShowing) return;
    choice->Select(highlightedCard_);  // logs and keeps waiting for a card not on offer
    // The window closes only once the choice holds a card, so a refused one leaves it open for
    // another try.
    if (choice->selectedCard && window) window->ClosePanel();
}

// Row i shows card i of the pile. With 3 cards, rows 0 to 2 are filled and the rest are hidden and
// emptied; a missing board counts as an empty pile.
void AfterlifeViewer::UpdateList() {
    const CardManager* board = CardManager::instance;
    const size_t count = board ? board->afterlifeCards.size() : 0;
    for (size_t i = 0; i < miniDesigners.size(); ++i) {
        CC_MiniDesigner* mini = miniDesigners[i];
        const bool shown = i < count;
        mini->gameObject().SetActive(shown);
        if (shown)
            mini->UpdateDesign(*board->afterlifeCards[i]);
        else
            mini->currentCard = nullptr;
    }
    // A card that left the afterlife is no longer pinned or hovered.
    auto inPile = [&](CommunityCard* card) {
        return card && board &&
               std::find(board->afterlifeCards.begin(), board->afterlifeCards.end(), card) !=
                   board->afterlifeCards.end();
    };
    // cardShowing is left alone here. Update finds that it differs from the card to show and fades
    // the old face out.
    if (!inPile(highlightedCard_)) highlightedCard_ = nullptr;
    if (!inPile(hoveredCard_)) hoveredCard_ = nullptr;
}

// The preview fades out, swaps its face at alpha 0 and fades in; a press swaps it at once.
void AfterlifeViewer::Update() {
    if (!bigCardGroup) return;
    CommunityCard* toShow = CardToShow();
    GameObject& preview = bigCardGroup->gameObject();
    // The preview fades in only when the face already holds the wanted card; going from one card
    // to another therefore runs down to the swap first.
    const float target = toShow && toShow == cardShowing ? 1.f : 0.f;
    // The clamp keeps a long frame from overshooting: 0.1 s would give 1.3 and is cut to 1. At 60
    // frames a second the step is about 0.22, so a full preview takes about 10 frames to fall
    // below the swap threshold.
    const float step = std::clamp(13 * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
    bigCardGroup->alpha += (target - bigCardGroup->alpha) * step;
    if ((bigCardGroup->alpha < 0.1f && toShow != cardShowing) || forceRebuild) {
        forceRebuild = false;
        bigCardGroup->alpha = 0;
        cardShowing = toShow;
        if (cardShowing) {
            const bool select = ShowSelectButton();
            bigCardDesigner->BuildCard(*cardShowing, select, select ? "SELECT" : "Select");
            preview.SetActive(true);
        } else {
            preview.SetActive(false);
        }
    } else if (bigCardGroup->alpha > 0.9f && cardShowing && cardShowing == toShow) {
        // Each step covers only a share of the remaining distance, so the fade would creep towards
        // 1; the last tenth is skipped.
        bigCardGroup->alpha = 1;
    }
}
