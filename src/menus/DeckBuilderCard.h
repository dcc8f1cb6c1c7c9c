#pragma once
// A card of the deck editor, in the collection list or in a deck slot, and its gestures: a
// vertical drag scrolls, a sideways drag of more than 200 pixels picks the card up and a drop
// across the line at 80 % of the screen's width adds or removes it, a tap on a collection card
// enlarges it, and a press of 20 fixed ticks on a slot enlarges the slot's card.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/presentation/faces/CardFace.h"

struct FactionCardData;

namespace kyx {

class Button;
class DeckBuilder;
class Image;
class RectTransform;
class ScrollRect;
class Text;

class DeckBuilderCard : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IDragHandler {
  public:
    static constexpr float kScrollStart = 15;  // pixels of vertical travel that start a scroll
    static constexpr float kPickUp = 200;      // pixels of sideways travel that pick a card up
    static constexpr int kLongPressTicks = 20;

    Button* button = nullptr;
    RectTransform* parent = nullptr;
    bool dragging = false;       // a vertical scroll is under way
    bool draggingRight = false;  // the card is carried sideways
    bool hasDragged = false;
    Vector3 startingPos;
    GameObject* localPivot = nullptr;
    DeckBuilder* deckBuilder = nullptr;
    ScrollRect* scrollRect = nullptr;
    Vector2 startDragPos;
    bool isInDeck = false;  // a deck slot
    bool showing = true;    // offered in the collection list
    std::string cardID;
    int cardPos = 0;
    int counter = 0;
    bool countingHighlight = false;
    bool changedHighlightedCard = false;
    bool showingCardSprite = false;
    float xDrag = 0, yDrag = 0;
    std::unique_ptr<CardFace> designer;    // a collection card's face
    GameObject* designerObject = nullptr;  // its object, hidden while the enlarged view shows it
    Image* slotImage = nullptr;            // a deck slot's mini art
    Text* label = nullptr;                 // a deck slot's card name, over its mini art

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;

    void StopShowingHighlightCard();
    void ResetCard();
    void UpdateID(const std::string& id) { cardID = id; }
    void UpdateArtStyle(const ::FactionCardData& card);

    // The card's centre in screen pixels.
    Vector2 ScreenPosition();
    // The holder object the tab filter and the deck rules show and hide.
    GameObject* Holder();

  private:
    bool Blocked() const;
    bool DeckCardShown() const;
    void ShowOwnArt(bool shown);
    // Right of the deck column's left edge, where a carried card joins the deck.
    bool OverDeck(Vector2 screen) const;
};

}  // namespace kyx
