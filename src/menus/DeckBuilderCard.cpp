/*
 * Turns the pointer events on one card into scrolling, carrying or enlarging. OnPointerDown hands
 * the press to the list and starts the long-press count that FixedUpdate advances; OnDrag then
 * chooses between scrolling and carrying, and OnPointerUp settles the outcome and clears the drag
 * flags. Deck changes and enlarged views are left to DeckBuilder, whose two highlight flags are
 * shared by its cards and decide which gestures are still accepted.
 */
#include "src/menus/DeckBuilderCard.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckBuilder.h"

namespace kyx {

void DeckBuilderCard::Awake() {
    button = gameObject().GetComponent<Button>();
    parent = RectTransform::Of(&gameObject());
}

void DeckBuilderCard::Start() {
    deckBuilder = DeckBuilder::InScene();
    localPivot = gameObject().parent();
    startingPos = gameObject().transform().localPosition;
    // The list is first looked for exactly three parents up. Only a collection card that finds
    // none there goes on to search every ancestor, nearest first; a deck slot then stays without a
    // list.
    if (!scrollRect) {
        GameObject* up = &gameObject();
        for (int i = 0; i < 3 && up; ++i) up = up->parent();
        if (up) scrollRect = up->GetComponent<ScrollRect>();
    }
    if (!isInDeck && !scrollRect)
        for (GameObject* p = gameObject().parent(); p && !scrollRect; p = p->parent())
            scrollRect = p->GetComponent<ScrollRect>();
}

GameObject* DeckBuilderCard::Holder() {
    // A collection card lies in its holder (the list's cell); a deck slot is its own holder.
    if (isInDeck) return &gameObject();
    // A collection card without a parent stands in for its own holder, so callers get an object to
    // show and hide either way.
    return gameObject().parent() ? gameObject().parent() : &gameObject();
}

void DeckBuilderCard::UpdateArtStyle(const FactionCardData& card) {
    if (designer) designer->Show(card);
}

void DeckBuilderCard::ResetCard() {
    cardPos = 0;
    cardID.clear();
    if (label) label->SetPlainText("");
    gameObject().SetActive(false);
}

Vector2 DeckBuilderCard::ScreenPosition() {
    RectTransform* rect = RectTransform::Of(&gameObject());
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return {};
    Rect r = rect->CanvasRect();
    return canvas->CanvasToScreen({r.x + r.width / 2, r.y + r.height / 2});
}

bool DeckBuilderCard::OverDeck(Vector2 screen) const {
    ScrollRect* column = deckBuilder ? deckBuilder->deckScroll : nullptr;
    RectTransform* rect = column ? RectTransform::Of(&column->gameObject()) : nullptr;
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    // Without a deck column on a canvas the line falls back to 80 % of the width: on a screen 1920
    // pixels wide, x must exceed 1536.
    if (!canvas) return screen.x > 0.8f * static_cast<float>(Screen::width());
    return screen.x >= canvas->ToScreen(rect->CanvasRect()).x;
}

bool DeckBuilderCard::Blocked() const {
    return deckBuilder && deckBuilder->showingHighlightCollection;
}

bool DeckBuilderCard::DeckCardShown() const {
    return deckBuilder && deckBuilder->showingHighlightDeck;
}

// A slot only turns its image transparent and its object stays active, while a collection card
// switches off its separate face object.
void DeckBuilderCard::ShowOwnArt(bool shown) {
    if (isInDeck) {
        if (slotImage) slotImage->color = shown ? Color::White() : Color{1, 1, 1, 0};
    } else if (designerObject) {
        designerObject->SetActive(shown);
    }
}

void DeckBuilderCard::FixedUpdate() {
    if (!countingHighlight) return;
    ++counter;
    // Testing for equality opens the view once per press: tick 20 passes, and tick 21 and later
    // ones return here.
    if (counter != kLongPressTicks || !isInDeck || !deckBuilder) return;
    const FactionCardData* card =
        PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(cardID) : nullptr;
    if (!card) return;
    deckBuilder->ShowHighLightDeck(*card);
    deckBuilder->showingHighlightDeck = true;
}

void DeckBuilderCard::StopShowingHighlightCard() {
    countingHighlight = false;
    counter = 0;
    if (!deckBuilder) return;
    deckBuilder->showingHighlightDeck = false;
    deckBuilder->HideHighLightDeck();
}

void DeckBuilderCard::OnPointerDown(PointerEventData& e) {
    if (Blocked()) return;
    // The list gets its drag start at the press, before it is known whether this becomes a scroll,
    // so that OnDrag can pass later moves straight on.
    if (scrollRect) scrollRect->OnBeginDrag(e);
    startDragPos = e.position;
    if (!dragging && !draggingRight) countingHighlight = true;
}

void DeckBuilderCard::OnPointerEnter(PointerEventData&) {
    // Once a long press has opened the enlarged view, sliding onto another slot swaps the card
    // shown in it.
    if (!isInDeck || !DeckCardShown() || !deckBuilder) return;
    const FactionCardData* card =
        PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(cardID) : nullptr;
    if (!card) return;
    deckBuilder->UpdateHighLightDeckArt(*card);
    changedHighlightedCard = true;
}

void DeckBuilderCard::OnDrag(PointerEventData& e) {
    if (Blocked()) return;
    const Vector2 at = ScreenPosition();
    // Both distances run from the pointer to the card's centre, so xDrag is positive when the
    // pointer is left of it. With the centre at x 1700 and the pointer at 1480, xDrag is 220,
    // which picks up a deck slot; a collection card needs the pointer over 200 pixels to the
    // right, an xDrag below -200.
    yDrag = at.y - e.position.y;
    xDrag = at.x - e.position.x;
    hasDragged = true;
    bool scrollStarted = false;
    if (!dragging && !draggingRight && std::fabs(yDrag) > kScrollStart && !DeckCardShown()) {
        dragging = true;
        scrollStarted = true;
    }
    // A vertical scroll under way may still turn into a sideways pick-up.
    if (!scrollStarted && !draggingRight && std::fabs(xDrag) > std::fabs(yDrag) && !DeckCardShown() &&
        (isInDeck ? xDrag > kPickUp : xDrag < -kPickUp)) {
        const FactionCardData* card =
            PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(cardID) : nullptr;
        if (card && deckBuilder) {
            draggingRight = true;
            ShowOwnArt(false);
            deckBuilder->UpdateDraggeableCardArt(*card);
        }
    }
    if (dragging && !draggingRight && !DeckCardShown()) {
        if (scrollRect) scrollRect->OnDrag(e);
        // Moving the list also cancels the long-press count, so a slow scroll doesn't open the
        // enlarged view.
        StopShowingHighlightCard();
    }
    if (draggingRight && deckBuilder) {
        if (!DeckCardShown()) {
            deckBuilder->UpdateDraggeableCardPos(e.position);
            const FactionCardData* card =
                PlayerData::instance ? PlayerData::instance->GetFactionCardFromID(cardID) : nullptr;
            const bool overDeck = OverDeck(e.position);
            // showingCardSprite remembers which art is carried, so the art changes when the card
            // crosses the line and not on each drag event.
            if (card && overDeck && showingCardSprite) {
                deckBuilder->UpdateDraggeableCardArt(DeckBuilder::MiniArt(*card));
                showingCardSprite = false;
            } else if (card && !overDeck && !showingCardSprite) {
                deckBuilder->UpdateDraggeableCardArt(*card);
                showingCardSprite = true;
            }
        }
        StopShowingHighlightCard();
    }
    if (!dragging && !draggingRight && !DeckCardShown() && scrollRect) scrollRect->OnEndDrag(e);
}

void DeckBuilderCard::OnPointerUp(PointerEventData& e) {
    if (Blocked()) return;
    if (deckBuilder) deckBuilder->DropDraggeableCard();
    // A release after a long press only closes the enlarged view; it neither drops a card nor
    // counts as a tap.
    if (DeckCardShown()) {
        StopShowingHighlightCard();
    } else {
        ShowOwnArt(true);
        if (scrollRect) scrollRect->OnEndDrag(e);
        if (draggingRight && deckBuilder) {
            const bool overDeck = OverDeck(e.position);
            if (isInDeck && !cardID.empty() && !overDeck)
                deckBuilder->RemoveCardFromDeck(*this);
            else if (!isInDeck && overDeck)
                deckBuilder->AddCardToDeck(*this);
        }
        // A single drag event, however small, sets hasDragged and rules out the tap.
        if (!isInDeck && !hasDragged && deckBuilder && designer) {
            Vector2 at = ScreenPosition();
            // The offset scales with the screen: 50 pixels at a height of 1242, 25 at 621.
            at.y -= 50.f * static_cast<float>(Screen::height()) / 1242.f;  // screen y grows downwards
            deckBuilder->ShowHighLightCollection(this, at);
        }
    }
    dragging = draggingRight = hasDragged = false;
}

}  // namespace kyx
