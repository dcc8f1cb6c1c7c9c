#pragma once
// The collection: one faction's catalogue cards as a grid, owned ones in colour and missing ones
// greyed, narrowed by rarity and ownership; a tapped card rises into a large view from which a
// missing card is crafted with DNA or an owned one extracted back into DNA (never a starter card).
// Ownership comes from the server per faction; crafting and extracting are its to price.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/EventHandlers.h"
#include "src/presentation/faces/CardFace.h"

struct CommunityCardValues;

namespace kyx {

class DeckCollection;
class Image;
class RectTransform;
class ScrollRect;
class Text;
struct Sprite;

// One faction's owned cards, as "unlocked_cards/{user}/{faction}" answers them.
struct PlayerCards {
    std::string username;
    std::string faction;
    std::string last_update;
    std::string legendaries;
    std::string actions;
    std::string epics;
    std::string neutrals;
};

// DNA a craft costs and an extract gives, by rarity (action, neutral, epic, legendary).
struct CraftPrice {
    int craft = 0;
    int extract = 0;
};
CraftPrice CraftPriceOf(int rarity);

class CollectionsCard : public Component, public IPointerClickHandler {
  public:
    std::string cardID;
    int rarity = 0;
    DeckCollection* deckCollection = nullptr;
    std::unique_ptr<CardFace> designer;
    bool unlocked = false;

    // A tap raises the card; a drag goes to the grid's scroll view and raises nothing.
    void OnPointerClick(PointerEventData&) override;
    void SetOwnedLook(bool owned);
};

// The overlay over the raised card while a craft or extract runs: it dissolves in 1/speed s.
class HighLightCollectionUnlocker : public Component {
  public:
    Image* image = nullptr;
    DeckCollection* deckCollection = nullptr;
    float speed = 5;
    double startTime = -999;
    float fracJourney = 0;
    bool isOn = false;
    bool active = false;
    float level = 1;  // how far the overlay has dissolved
    bool grayScale = false;

    void Update() override;
    void TurnOn() { Start(true); }
    void TurnOff() { Start(false); }
    void JumpToFullOn() { Jump(true, 0); }
    void JumpToFullOff() { Jump(false, 1); }
    void TurnOnGrayScale() { grayScale = true; }
    void TurnOffGrayScale() { grayScale = false; }

  private:
    void Start(bool on);
    void Jump(bool on, float toLevel);
    void Apply();
};

class DeckCollection : public Component {
  public:
    static constexpr const char* kOwnedPath = "unlocked_cards/";
    int priceToCreateOrDestroy = 0;
    bool showingAvailables = false;
    bool showingFactions = true;
    int factionFilter = 0;
    int factionSelected = 0;
    bool reloadWhenShown_ = false;
    bool showingHighlightCard = false;
    bool creatingOrDestroyingCard = false;
    CollectionsCard* ActualCollectionsCard = nullptr;
    std::vector<CollectionsCard*> allFactionCards;
    std::vector<GameObject*> allCommunityCards;

    // Scene parts.
    std::function<CollectionsCard*(GameObject* parent)> tileTemplate;
    std::function<GameObject*(GameObject* parent, const CommunityCardValues& card)> communityCard;
    std::function<std::shared_ptr<Sprite>(int faction)> factionEmblem;
    std::function<void(const std::string& text)> toast;  // the notification area's message
    Image* currentFaction = nullptr;
    GameObject* cardSelectorPivot = nullptr;
    GameObject* loadingScreen = nullptr;
    RectTransform* indicator = nullptr;
    std::array<Vector2, 5> indicatorPlaces{};
    GameObject* topBarFaction = nullptr;
    GameObject* topBarCommunity = nullptr;
    Text* extractOrCreateTXT = nullptr;
    Text* actionsTXT = nullptr;
    Image* backGradient = nullptr;
    RectTransform* highLightCard = nullptr;
    std::unique_ptr<CardFace> highLightCardDesigner;
    HighLightCollectionUnlocker* highLightFront = nullptr;
    GameObject* extractButton = nullptr;
    GameObject* cantExtractButton = nullptr;
    RectTransform* highlightData = nullptr;
    Vector2 infoHidden{0, -900};
    Vector2 infoShown{0, 0};
    float raisedScale = 2;  // the raised card's size against a tile's
    Image* backgroundFade = nullptr;
    ScrollRect* scrollRect = nullptr;
    Text *cardInfoTitle = nullptr, *cardInfoRule = nullptr, *cardInfoLore = nullptr,
         *cardInfoSubtitle = nullptr;

    // Hidden, the collection lets its grids go; shown again (its area entered with the window still
    // open), it loads them again.
    void OnDisable() override;
    void OnEnable() override;
    void OpenCollections();
    void LoadFactionCards(int faction);
    void ShowCommunityCards();
    void SwitchShowingAvailable(bool available);
    void ApplyFactionFilter(int filter);
    void HideHighLightCollection();
    void BuyOrDestroyCard();
    void BuyOrDestroyCardConfirmation();
    void ShowHighLightCollection(CollectionsCard* card);
    void FinishCreatingOrExtractingAnim();
    void FinalPosition(int position);
    void CloseCollections();
    void UpdateAvailableCards();
    // The owned lists into the grid of the faction's catalogue cards.
    void InstantiateCards(const PlayerCards& owned);
    // The owned cards' answer (a one-element array; empty owns nothing); none when unreadable.
    static std::optional<PlayerCards> ReadOwnedCards(std::string_view answer);
    bool Loading() const { return loading_.Running(); }
    bool Requesting() const { return request_.Running(); }

  private:
    Sequence LoadCardsIE(int faction);
    Sequence CreateCard(std::string cardID, int price);
    Sequence ExtractCard(std::string cardID, int price);
    Sequence _CreateOrExtractAnimEnd(bool shine);
    void DestroyFactionCards();
    void DestroyCommunityCards();
    void Lower();
    // A craft or extract the server refused: the card's tile shows it as owned or not again.
    void RefusedChange(const std::string& cardID, bool owned, const char* why);
    bool Shown(const CollectionsCard& tile) const;
    SequenceHandle loading_, request_;
};

// The deck section's entry to the collection: shows it on a faction.
class OpenFactionCollections : public Component {
  public:
    DeckCollection* deckCollection = nullptr;
    void OpenCollections(int faction);
};

}  // namespace kyx
