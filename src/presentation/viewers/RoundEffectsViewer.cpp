/*
 * Shows one player's round-effect cards as a list of minis that follows the pointer or is pinned
 * open, with a preview beside it. Hover, Lock and Close set the mode, and FrameUpdate turns the
 * mode into position, fade and clickable state each frame. UpdateList reads the owner's live list
 * from RoundEffectManager and fits the height to it, so it must run before PointerAnchor places a
 * newly opened viewer. SelectPinned hands the pinned card to the pending SelectRoundEffectAction
 * when that action offers it.
 */
#include "src/presentation/viewers/RoundEffectsViewer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/cards/effects/RoundEffectCard.h"
#include "src/cards/effects/SelectRoundEffectAction.h"
#include "src/match/FactionCard.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/presentation/faces/FactionCardDesigner.h"
#include "src/services/EscapeCloses.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Color;
using kyx::GameObject;
using kyx::Vector2;
using kyx::Vector3;
namespace ui = kyx::UIFactory;

namespace {

// kRow is the distance from row to row; the smaller title and mini heights leave a gap, 4 units
// under a mini.
constexpr float kWidth = 280, kHeader = 34, kRow = 40, kTitleRow = 26, kMiniWidth = 260, kMiniHeight = 36;
constexpr Color kBack{0.08f, 0.09f, 0.13f, 0.95f};
constexpr Color kOutlineHidden{1, 1, 1, 0};
constexpr Color kOutlineLocked{0.5f, 0.5f, 0.5f, 0.7f};
const Vector2 kParked{-999999, -999999};

// Capped at 1, so a long frame lands on the target instead of passing it.
float Step(float factor) {
    return std::clamp(factor * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
}

// Looked up afresh at each call and not stored, since the current action can change. Null means no
// game or another kind of action.
SelectRoundEffectAction* PendingChoice() {
    GameManager* game = GameManager::instance;
    return game ? dynamic_cast<SelectRoundEffectAction*>(game->GetCurrentAction()) : nullptr;
}

// A row of the list at a position counted from the top.
void PlaceRow(GameObject* row, int position, float height) {
    auto* rt = kyx::RectTransform::Of(row);
    // Y grows upwards, so rows go down in negative steps: position 3 stands at -120.
    rt->anchoredPosition = {0, -static_cast<float>(position) * kRow};
    rt->sizeDelta.y = height;
}

}  // namespace

RoundEffectsViewer* RoundEffectsViewer::Create(kyx::Canvas& canvas, RoundEffectsList whose) {
    GameObject* parent = &canvas.gameObject();
    const std::string name =
        whose == RoundEffectsList::RoundEffects1 ? "RoundEffectsViewer1" : "RoundEffectsViewer2";
    // Room for both titles and all the slots; FitRows replaces this height at the first
    // UpdateList.
    const float height = kHeader + 2 * kRow + kSlots * kRow + 8;
    kyx::RectTransform* rect = ui::CreateRect(parent, name, {{0, 0}, kParked, {kWidth, height}, {0.5f, 0}});
    GameObject* root = &rect->gameObject();
    root->SetActive(false);  // the list collects its minis when first enabled, once they exist
    std::vector<kyx::Image*> outlines;
    outlines.push_back(
        ui::CreateImage(root, "Outline", kOutlineHidden, {{0.5f, 0.5f}, {}, {kWidth + 6, height + 6}}));
    outlines.back()->raycastTarget = false;
    kyx::Image* back = ui::CreateImage(root, "Back", kBack, {{0.5f, 0.5f}, {}, {kWidth, height}});
    kyx::Text* owner =
        ui::CreateText(root, "PlayerName", "", 18, {{0.5f, 1}, {0, -6}, {kWidth - 50, 24}, {0.5f, 1}});
    kyx::Button* close = ui::CreateButton(root, "CloseViewer", "X", {{1, 1}, {-4, -4}, {28, 26}, {1, 1}},
                                          {0.45f, 0.3f, 0.3f, 1});
    kyx::Image* arrow = ui::CreateImage(root, "Arrow", kBack, {{0.5f, 0}, {0, -10}, {18, 18}, {0.5f, 0.5f}});
    arrow->raycastTarget = false;
    arrow->transform().localEulerAngles = {0, 0, 45};
    GameObject* minis =
        &ui::CreateRect(root, "Minis", {{0.5f, 1}, {0, -kHeader}, {kMiniWidth, height - kHeader}, {0.5f, 1}})
             ->gameObject();
    auto title = [&](const char* objectName, const char* key) {
        kyx::Text* text =
            ui::CreateText(minis, objectName, kyx::Localized(key), 15,
                           {{0.5f, 1}, {}, {kMiniWidth, kTitleRow}, {0.5f, 1}}, {0.95f, 0.85f, 0.45f, 1});
        text->alignment = kyx::TextAnchor::MiddleLeft;
        return &text->gameObject();
    };
    GameObject* revealed = title("RevealedTitle", "loc_txt_match_revealed");
    GameObject* unrevealed = title("UnrevealedTitle", "loc_txt_match_unrevealed");
    for (size_t i = 0; i < kSlots; ++i)
        FF_MiniDesigner::Create(minis, "Mini" + std::to_string(i),
                                {{0.5f, 1}, {}, {kMiniWidth, kMiniHeight}, {0.5f, 1}});

    // A child of the canvas and not of the viewer, so the viewer's own scale and fade do not touch
    // it. It shares the viewer's anchor, which lets FrameUpdate place it by the viewer's
    // coordinates.
    GameObject* preview =
        &ui::CreateRect(parent, name + "Preview", {{0, 0}, {kParked.x, 60}, {240, 360}, {0.5f, 0}})
             ->gameObject();
    auto* group = preview->AddComponent<kyx::CanvasGroup>();
    auto* face =
        FactionCardDesignerCanvas::Create(preview, "PreviewFace", {{0.5f, 1}, {}, {220, 310}, {0.5f, 1}});
    kyx::Button* select =
        ui::CreateButton(preview, "SelectRoundEffect", kyx::Localized("loc_but_match_select"),
                         {{0.5f, 0}, {}, {160, 36}, {0.5f, 0}}, {0.25f, 0.45f, 0.3f, 1});

    auto* viewer = root->AddComponent<RoundEffectsViewer>();
    viewer->disableOnStart = false;  // it stays, parked off the screen while hidden
    viewer->rect = rect;
    viewer->roundEffectsMode = whose;
    viewer->revealedTitle = revealed;
    viewer->unrevealedTitle = unrevealed;
    viewer->canvasGroup = root->AddComponent<kyx::CanvasGroup>();
    viewer->canvasGroup->alpha = 0;
    viewer->canvas = &canvas;
    viewer->closeBtn = close;
    viewer->outlines = outlines;
    viewer->back_ = kyx::RectTransform::Of(&back->gameObject());
    viewer->arrow = arrow;
    viewer->playerName = owner;
    viewer->miniDesignersParent = minis;
    viewer->bigCardGroup = group;
    viewer->bigCardDesigner = face;
    viewer->bigCardBtn = select;
    close->onClick.AddListener([viewer] { viewer->Close(); });
    // Escape closes a viewer the player pinned open, as its close button does; one that only
    // follows the pointer goes with the pointer.
    auto* escape = root->AddComponent<kyx::EscapeCloses>();
    escape->isOpen = [viewer] { return viewer->mode == Mode::locked; };
    escape->close = [viewer] { viewer->Close(); };
    select->onClick.AddListener([viewer] { viewer->SelectPinned(); });
    root->SetActive(true);
    return viewer;
}

// Points into the manager's own list, so use the result at once and do not keep it; null when
// there is no manager.
const std::vector<FactionCard*>* RoundEffectsViewer::OwnerCards() const {
    const RoundEffectManager* table = RoundEffectManager::instance;
    if (!table) return nullptr;
    return roundEffectsMode == RoundEffectsList::RoundEffects1 ? &table->roundEffects1
                                                               : &table->roundEffects2;
}

// Gives the viewer's bottom centre, reckoned with its present height. Without an event system or
// canvas the viewer stays where it is. The width of 280 keeps x between 140 and 1140 on a canvas
// 1280 wide; a viewer too tall for the room sits at y 0, and the max calls keep the clamp bounds
// in order.
Vector2 RoundEffectsViewer::PointerAnchor() const {
    kyx::EventSystem* events = kyx::EventSystem::current();
    if (!events || !canvas) return rect->anchoredPosition;
    const Vector2 pointer = canvas->ScreenToCanvas(events->mousePosition());
    // The whole viewer stays on the canvas and off the pointer: below it when there is no room above.
    // The top strip (the top bar and the options button over it) stays clear.
    const Vector2 size = canvas->canvasSize(), own = rect->sizeDelta;
    const float top = size.y - kTopClear;
    Vector2 at{pointer.x, pointer.y + kPointerLift};
    if (at.y + own.y > top) at.y = pointer.y - kPointerLift - own.y;
    at.x = std::clamp(at.x, own.x / 2, std::max(own.x / 2, size.x - own.x / 2));
    at.y = std::clamp(at.y, 0.f, std::max(0.f, top - own.y));
    return at;
}

void RoundEffectsViewer::SetOutlines(Color color, bool minis) {
    for (kyx::Image* outline : outlines)
        if (outline) outline->color = color;
    for (FF_MiniDesigner* mini : miniDesigners) mini->OutlineActive(minis);
}

void RoundEffectsViewer::Hover() {
    if (!kyx::PlayerData::PC()) return;
    // Only opening from hidden refreshes the list and folds the width to 0, which FrameUpdate then
    // unfolds; a repeated call must not fold it again.
    if (mode == Mode::hidden) {
        UpdateList();  // opened at the size of the cards there now
        transform().localScale = {0, 1, 1};
    }
    mode = Mode::hover;
    SetOutlines(kOutlineHidden, false);
}

void RoundEffectsViewer::Lock() {
    // Refreshed first because PointerAnchor reads the height set here. The position then stays put
    // while locked, and FrameUpdate eases the scale from 1.15 back to 1.
    UpdateList();
    rect->anchoredPosition = PointerAnchor();
    mode = Mode::locked;
    transform().localScale = {1.15f, 1.15f, 1.15f};
    SetOutlines(kOutlineLocked, true);
}

// Changes the mode and the outlines at once; FrameUpdate does the rest, fading the viewer,
// dropping its pinned card and parking it.
void RoundEffectsViewer::Close() {
    mode = Mode::hidden;
    SetOutlines(kOutlineHidden, false);
}

void RoundEffectsViewer::SetNameText(const std::string& name, Factions faction) {
    if (!playerName) return;
    playerName->SetPlainText(name);
    playerName->color = FactionCardDesigner::FactionColor(faction);
}

// The pinned card must also be the one the preview shows, so the button stands for the card the
// player is looking at.
bool RoundEffectsViewer::ShowSelectCardButton() const {
    FactionCard* pinned = HighlightedCard();
    if (!pinned || cardShowing != pinned) return false;
    const SelectRoundEffectAction* choice = PendingChoice();
    return choice && choice->Offers(dynamic_cast<RoundEffectCard*>(pinned));
}

void RoundEffectsViewer::SelectPinned() {
    // The button is refreshed only in FixedUpdate and may lag behind the action, so the conditions
    // are tested again at the click. Passing them also means PendingChoice is not null below.
    if (!ShowSelectCardButton()) return;
    PendingChoice()->Select(dynamic_cast<RoundEffectCard*>(HighlightedCard()));
}

// The first viewer lets all its cards be previewed, the second only those with the front
// displayed. Both the press and the pointer handlers ask here before the base class acts.
bool RoundEffectsViewer::Previewable(const FactionCard* card) const {
    return roundEffectsMode == RoundEffectsList::RoundEffects1 ||
           (card && card->displayFace == DisplayFace::front);
}

void RoundEffectsViewer::OnMiniPressed(FF_MiniDesigner* mini, FactionCard* card) {
    if (Previewable(card)) FactionMiniList::OnMiniPressed(mini, card);
}

void RoundEffectsViewer::OnMiniPointerEnter(FF_MiniDesigner* mini, FactionCard* card) {
    if (Previewable(card)) FactionMiniList::OnMiniPointerEnter(mini, card);
}

// Rebuilds the list from the top: position counts rows, titles included, and next counts the minis
// used. With two cards up and one down, the first title is at 0, its cards at 1 and 2, the second
// title at 3 and its card at 4, five rows in all. With no card up, the second title takes row 0.
void RoundEffectsViewer::UpdateList() {
    listed_.clear();
    static const std::vector<FactionCard*> kNone;
    const std::vector<FactionCard*>& cards = OwnerCards() ? *OwnerCards() : kNone;
    const bool local = roundEffectsMode == RoundEffectsList::RoundEffects1;
    int position = 0;
    size_t next = 0;
    auto fill = [&](Face face) {
        bool placed = false;
        for (FactionCard* card : cards) {
            // Cards beyond the number of minis are left out of the list.
            if (card->facePlayed != face || next >= miniDesigners.size()) continue;
            FF_MiniDesigner* mini = miniDesigners[next++];
            mini->gameObject().SetActive(true);
            mini->UpdateDesign(card, face == Face::up || local);
            PlaceRow(&mini->gameObject(), position++, kMiniHeight);
            listed_.push_back(card);
            placed = true;
        }
        return placed;
    };
    PlaceRow(revealedTitle, position++, kTitleRow);
    // The title has taken its row already, so its cards count on from there. A title shows only if
    // at least one card was placed under it.
    revealedTitle->SetActive(fill(Face::up));
    if (!revealedTitle->activeSelf()) --position;  // a hidden title takes no row
    PlaceRow(unrevealedTitle, position++, kTitleRow);
    unrevealedTitle->SetActive(fill(Face::down));
    if (!unrevealedTitle->activeSelf()) --position;
    // Unused minis let go of their card as well, so none keeps a pointer from an earlier list.
    for (; next < miniDesigners.size(); ++next) {
        miniDesigners[next]->currentCard = nullptr;
        miniDesigners[next]->gameObject().SetActive(false);
    }
    FitRows(position);
}

// The viewer is as tall as the rows it lists, so a short list stays clear of the screen's edges.
void RoundEffectsViewer::FitRows(int rows) {
    // Five rows give 34 + 200 + 8 = 242, and the outline 248. An empty list counts as one row, 82,
    // so the frame keeps some body under the header.
    const float height = kHeader + static_cast<float>(std::max(rows, 1)) * kRow + 8;
    rect->sizeDelta.y = height;
    if (back_) back_->sizeDelta.y = height;
    for (kyx::Image* outline : outlines)
        if (outline) kyx::RectTransform::Of(&outline->gameObject())->sizeDelta.y = height + 6;
}

// The viewer goes with its cards: an empty table closes it, and a card that has left the table
// is no longer pinned or previewed.
void RoundEffectsViewer::LetGoOfCardsOffTheTable() {
    const std::vector<FactionCard*>* cards = OwnerCards();
    // Compares addresses only and does not read the card. Without a list, no card counts as on the
    // table.
    auto onTable = [cards](const FactionCard* card) {
        return cards && std::find(cards->begin(), cards->end(), card) != cards->end();
    };
    if (mode != Mode::hidden && (!cards || cards->empty())) Close();
    if (HighlightedCard() && !onTable(HighlightedCard())) UnselectCard();
    if (HoveredCard() && !onTable(HoveredCard())) SetHoveredCard(nullptr);
}

void RoundEffectsViewer::FixedUpdate() {
    // Picks up changes on the table while the viewer is open; opening by Hover or Lock refreshes
    // the list without waiting for this count.
    if (--ticksToListUpdate <= 0) {
        ticksToListUpdate = kTicksBetweenUpdates;
        UpdateList();
    }
    if (bigCardBtn) bigCardBtn->gameObject().SetActive(ShowSelectCardButton());
}

void RoundEffectsViewer::FrameUpdate() {
    // Comes first, so the base's frame starts without a pinned or hovered card that has left the
    // table.
    LetGoOfCardsOffTheTable();
    FactionMiniList::FrameUpdate();
    Vector3& scale = transform().localScale;
    // Easing closes in on 1 without quite landing, so it snaps within 0.001. Testing x is enough:
    // Hover folds only x, and Lock sets all three alike. From 0 at 60 frames a second it goes to
    // 0.25, then about 0.44.
    if (std::abs(scale.x - 1) < 0.001f)
        scale = {1, 1, 1};
    else
        scale = scale + (Vector3{1, 1, 1} - scale) * Step(15);
    const float fade = Step(13);
    // Only a locked viewer takes the pointer: one that follows it must not catch its clicks.
    canvasGroup->blocksRaycasts = mode == Mode::locked;
    switch (mode) {
        case Mode::locked:
            arrow->gameObject().SetActive(false);
            closeBtn->gameObject().SetActive(true);
            canvasGroup->alpha = 1;
            break;
        case Mode::hover:
            closeBtn->gameObject().SetActive(false);
            arrow->gameObject().SetActive(true);
            canvasGroup->alpha += (1 - canvasGroup->alpha) * fade;
            // The list takes no pointer in this mode, so a pin or hover left over from a locked
            // viewer is dropped here.
            UnselectCard();
            SetHoveredCard(nullptr);
            rect->anchoredPosition = PointerAnchor();
            break;
        case Mode::hidden:
            closeBtn->gameObject().SetActive(false);
            canvasGroup->alpha += (0 - canvasGroup->alpha) * fade;
            // Parked only once faint, so the fade plays where the viewer stood.
            if (canvasGroup->alpha < 0.1f) rect->anchoredPosition = kParked;
            UnselectCard();
            SetHoveredCard(nullptr);
            break;
    }
    // Runs after the switch because it uses the position just set; a parked viewer takes the
    // preview off the canvas with it. For a preview 240 wide on a canvas of 1280, the right side
    // is used up to x 1160.
    if (bigCardGroup) {
        auto* preview = kyx::RectTransform::Of(&bigCardGroup->gameObject());
        // Beside the viewer, on its left when the right side has no room.
        const float right = rect->anchoredPosition.x + kPreviewOffset;
        const bool fits = !canvas || right + preview->sizeDelta.x / 2 <= canvas->canvasSize().x;
        preview->anchoredPosition.x = fits ? right : rect->anchoredPosition.x - kPreviewOffset;
    }
}
