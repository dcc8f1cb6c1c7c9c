#pragma once
// The deck editor: one faction's unlocked cards in a scrolling list beside fixed slots per rarity
// with counters of what is missing; the edited deck is saved to the backend. The cards of the list
// and the slots are DeckBuilderCards, whose gestures drive the views kept here.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "src/match/MatchTypes.h"
#include "src/presentation/faces/CardFace.h"

struct FactionCardData;

namespace kyx {

class Button;
class CanvasGroup;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
struct Sprite;
class DeckBuilderCard;

class DeckBuilder : public Component {
  public:
    static constexpr int kEpicSlots = 5, kNeutralSlots = 5, kLegendarySlots = 2, kActionSlots = 18;
    static constexpr int kRegularActions = 8;

    int currentDeck = -1;
    // Views: each face is the app's card face; its object is what moves, scales and fades.
    std::unique_ptr<CardFace> highLightDeck;
    CanvasGroup* highLightDeckFade = nullptr;  // on the enlarged deck card's object
    std::unique_ptr<CardFace> highLightCollection;
    RectTransform* highLightCollectionObj = nullptr;  // the enlarged collection card's object
    DeckBuilderCard* ActualHighlightedCollectionCard = nullptr;
    RectTransform* centerPivot = nullptr;
    Image* backgroundFade = nullptr;
    bool showingHighlightDeck = false;
    bool showingHighlightCollection = false;
    ScrollRect* scrollRect = nullptr;
    RectTransform* selectorMov = nullptr;                                // the tab marker
    std::vector<Vector2> selectorPoints;                                 // its place under each tab
    GameObject* cardSelectorPivot = nullptr;                             // parent of the collection cards
    std::function<DeckBuilderCard*(GameObject* parent)> collectionCard;  // builds one, with its face
    Image* draggableCard = nullptr;
    std::unique_ptr<CardFace> draggableCardDesigner;
    GameObject* draggableCardFace = nullptr;  // the designer's object
    Image* actionsBox = nullptr;
    Image* actionsExtraBox = nullptr;
    Text* actionsTxt = nullptr;
    ScrollRect* deckScroll = nullptr;
    InputField* deckName = nullptr;
    Text* totalCardsCounter = nullptr;
    std::vector<Image*> epicCards, neutralCards, legendaryCards,
        actionCards;  // each with its DeckBuilderCard
    Text *epicText = nullptr, *neutralText = nullptr, *legendaryText = nullptr, *actionText = nullptr,
         *actionExtraText = nullptr;
    Button* saveButton = nullptr;
    std::vector<bool> posEpic, posNeutral, posLegendary, posAction;
    bool newDeck = false;
    std::vector<DeckBuilderCard*> instantiatedCards, instantiatedLegendaryCards, instantiatedEpicCards,
        instantiatedActionCards, instantiatedNeutralCards;
    std::vector<const FactionCardData*> equippedCards;  // in the order they were put in
    GameObject* editorPanel = nullptr;                  // shown while editing (the first child)

    void Start() override;

    void OpenDeckSelector(int deckIndex);
    void CreateNewDeck(Factions faction);
    void AddCardToDeck(DeckBuilderCard& card);
    void RemoveCardFromDeck(DeckBuilderCard& slot);
    void SaveDeck();
    void CloseDeckBuilder();
    bool Saving() const { return saving_.Running(); }
    int GetCardCount() const;
    void UpdateUiText();
    void LoadDeck(int deckIndex);
    void LoadCardsToSelect(Factions faction);

    // Views
    void MoveToPoint(int tab);
    void ShowHighLightCollection(DeckBuilderCard* card, Vector2 position);
    void HideHighLightCollection();
    void FinalPosition(int waypoint);
    void ShowHighLightDeck(const FactionCardData& card);
    void UpdateHighLightDeckArt(const FactionCardData& card);
    void HideHighLightDeck();
    void UpdateDraggeableCardArt(std::shared_ptr<Sprite> sprite);
    void UpdateDraggeableCardArt(const FactionCardData& card);
    void UpdateDraggeableCardPos(Vector2 screenPosition);
    void DropDraggeableCard();

    // The slot images of a rarity, and their occupied flags.
    std::vector<Image*>& SlotsOf(Rarities rarity);
    std::vector<bool>& FlagsOf(Rarities rarity);
    static std::shared_ptr<Sprite> MiniArt(const FactionCardData& card);
    static DeckBuilder* InScene();

  private:
    bool FillSlot(const FactionCardData& card, bool opaque);
    void ShowInCollection(const std::string& id, bool show);
    void ResetSlotsAndLists();
    void ScrollBothToTop();
    Sequence Save(bool asNew, int deckIndex);
    GameObject* Panel();

    Vector2 highlightFrom_;
    SequenceHandle saving_;
};

// One of the four faction buttons of the deck list: a press opens the editor on a new deck.
class AddDeckButton : public Component {
  public:
    Factions faction = Factions::alphaguard;
    float yRot = 90;
    int delay = 0, delayCounter = 0;
    bool apearing = false;

    void Initialize();
    void ButtonDown();
    void ApearAnimation(int tileDelay, int startDelay);
    void FixedUpdate() override;
};

}  // namespace kyx
