/*
 * Builds the card collection window in code and hands its parts to a DeckCollection, which then
 * drives them. Buttons, tabs and filters only forward clicks to that component, while tile,
 * community card and emblem creation are given to it as functions to call when it fills the grid.
 * The window is built once, left hidden, and opened through the button on the area beneath it.
 * Pointers captured by the click handlers refer to objects of this same window, so they hold as
 * long as it exists.
 */
#include "src/menus/CollectionScreens.h"

#include "src/presentation/faces/CardFaces.h"
#include "src/menus/KyXButton.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/CommunityCardValues.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/CommunityScreens.h"
#include "src/menus/DeckCollection.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/presentation/faces/CommCanvasFaces.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/EscapeCloses.h"

namespace kyx {

namespace {

using UIFactory::Placement;

// Shared by the tiles, the grid cells, the community faces and the raised card, so that they stay
// in step when it changes.
const Vector2 kTileSize{112, 160};

// The fully transparent image gives the tile an area of its own to take the pointer, and the face
// is drawn as its child.
CollectionsCard* MakeTile(GameObject* parent) {
    Image* hit =
        UIFactory::CreateImage(parent, "CollectionTile", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, kTileSize});
    auto* tile = hit->gameObject().AddComponent<CollectionsCard>();
    tile->designer = MakeCanvasCardFace(&hit->gameObject(), "Face", {{0.5f, 0.5f}, {}, kTileSize});
    return tile;
}

// Keeps the grid's cells the size of a tile, in place of the scroll view's stacking.
void MakeGrid(ScrollRect* scroll) {
    GameObject* content = &scroll->content->gameObject();
    // The scroll view's vertical stacking has to go first, or two layout groups would both place
    // the same children.
    if (auto* stack = content->GetComponent<VerticalLayoutGroup>()) content->DestroyComponent(stack);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = kTileSize;
    grid->spacing = {10, 10};
    grid->padding = {8, 8, 8, 8};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    // Six columns take 6 x 112 plus five gaps of 10 plus 16 of padding, 738 in all, which fits the
    // 856 wide scroll view. A wider tile or a seventh column must be checked against that.
    grid->constraintCount = 6;
}

// Hides an object while its own object is shown: the window opened over the area hides the
// area's title, which would peek out above it.
class HidesWhileShown : public Component {
  public:
    // May be null when the area has no such title; both handlers then do nothing.
    GameObject* hidden = nullptr;
    void OnEnable() override {
        if (hidden) hidden->SetActive(false);
    }
    void OnDisable() override {
        if (hidden) hidden->SetActive(true);
    }
};

}  // namespace

DeckCollection* BuildCollection(GameObject* collectionArea) {
    // Its own window over the area (the area holds the deck list), opened by the cards button,
    // which the open window covers.
    auto* entry = collectionArea->AddComponent<OpenFactionCollections>();
    KeyButton(collectionArea, "OpenCollectionButton", "loc_but_collection_cards",
              {{1, 1}, {-150, -12}, {200, 36}, {1, 1}}, UIFactory::kQuietText)
        ->onClick.AddListener([entry] { entry->OpenCollections(0); });
    // Opaque: the area's own title under it must not show through.
    Image* window = UIFactory::CreateImage(collectionArea, "CollectionWindow", {0.12f, 0.13f, 0.18f, 1},
                                           {{0.5f, 0.5f}, {170, -20}, {880, 560}});
    GameObject* card = &window->gameObject();
    // The title is looked up under the area's own card, and without that card the window is built
    // with no title to hide.
    if (GameObject* areaCard = collectionArea->FindChild("Card"))
        card->AddComponent<HidesWhileShown>()->hidden = areaCard->FindChild("Title");
    auto* collection = card->AddComponent<DeckCollection>();
    entry->deckCollection = collection;
    // Escape and the button share one path, which only hides the window; its contents are kept for
    // the next opening.
    EscapeCloses::PressOnEscape(KeyButton(card, "CloseCollection", "loc_but_back",
                                          {{1, 1}, {-212, -62}, {84, 32}, {1, 1}}, UIFactory::kQuietText))
        ->onClick.AddListener([card] { card->SetActive(false); });

    // The faction tabs and the switch to the community cards.
    const char* const factions[] = {"loc_txt_faction_veravudare", "loc_txt_faction_razorcorp",
                                    "loc_txt_faction_shadowcell", "loc_txt_faction_dawnlight"};
    // This bar and the community bar below have the same place and size, so just one of them may
    // be visible at a time.
    collection->topBarFaction =
        &UIFactory::CreateRect(card, "FactionBar", UIFactory::TopCentre(12, 860, 40))->gameObject();
    for (int i = 0; i < 4; ++i) {
        // Tabs start at 6 and step by 160, so the fourth runs from 486 to 636 and leaves room for
        // the community tab, which begins at 664 in the 860 wide bar.
        KeyButton(collection->topBarFaction, std::string("FactionTab") + std::to_string(i), factions[i],
                  {{0, 0.5f}, {6.f + 160 * i, 0}, {150, 38}, {0, 0.5f}}, UIFactory::kQuietText)
            ->onClick.AddListener([collection, i] { collection->LoadFactionCards(i); });
    }
    KeyButton(collection->topBarFaction, "CommunityTab", "loc_but_collection_community",
              {{1, 0.5f}, {-6, 0}, {190, 38}, {1, 0.5f}}, UIFactory::kQuietText)
        ->onClick.AddListener([collection] { collection->ShowCommunityCards(); });
    collection->topBarCommunity =
        &UIFactory::CreateRect(card, "CommunityBar", UIFactory::TopCentre(12, 860, 40))->gameObject();
    KeyButton(collection->topBarCommunity, "FactionsTab", "loc_but_collection_factions",
              {{0, 0.5f}, {6, 0}, {190, 38}, {0, 0.5f}}, UIFactory::kQuietText)
        ->onClick.AddListener([collection] { collection->LoadFactionCards(collection->factionSelected); });
    // The window starts on the faction cards, so the community bar begins hidden.
    collection->topBarCommunity->SetActive(false);

    // The rarity filters with their marker, and the owned-only switch.
    const char* const filters[] = {"loc_but_collection_all", "loc_but_collection_legendary",
                                   "loc_but_collection_epic", "loc_but_collection_action",
                                   "loc_but_collection_neutral"};
    for (int i = 0; i < 5; ++i) {
        // Filters start at 16 and step by 110: the third is at 236 and, being 104 wide, ends 6
        // short of the fourth at 346.
        const Vector2 at{16.f + 110 * i, -62};
        KeyButton(card, std::string("Filter") + std::to_string(i), filters[i],
                  {{0, 1}, at, {104, 32}, {0, 1}}, UIFactory::kQuietText)
            ->onClick.AddListener([collection, i] { collection->ApplyFactionFilter(i); });
        // The marker's place for each filter is kept for later moves. The buttons are 32 high, so
        // 34 down from their top, at -96, leaves a gap of 2 beneath them.
        collection->indicatorPlaces[static_cast<size_t>(i)] = {at.x, at.y - 34};
    }
    // The filter marker takes the shown faction's colour.
    Image* marker = UIFactory::CreateImage(card, "FilterMarker", {0.95f, 0.8f, 0.3f, 1},
                                           {{0, 1}, collection->indicatorPlaces[0], {104, 3}, {0, 1}});
    // One image serves two uses: its rectangle is what moves between the filters, and the image
    // itself is what gets coloured.
    collection->indicator = marker->rectTransform();
    collection->backGradient = marker;
    Toggle* owned = UIFactory::CreateToggle(card, "OwnedOnly", "", {{1, 1}, {-16, -62}, {190, 32}, {1, 1}});
    // The toggle is made with an empty label, and the key is bound afterwards to its Label child,
    // which must exist under that name.
    BindKey(owned->gameObject().FindChild("Label")->GetComponent<Text>(), "loc_but_collection_owned");
    owned->onValueChanged.AddListener([collection](bool on) { collection->SwitchShowingAvailable(on); });

    ScrollRect* scroll =
        UIFactory::CreateScrollView(card, "CollectionGrid", {{0.5f, 0}, {0, 12}, {856, 446}, {0.5f, 0}});
    MakeGrid(scroll);
    collection->scrollRect = scroll;
    // New tiles are parented to the scroll view's content, the object that carries the grid
    // layout.
    collection->cardSelectorPivot = &scroll->content->gameObject();
    collection->tileTemplate = MakeTile;
    // A community card opens its details on a click, as in the community view.
    GameObject* details = BuildCommunityCardDetails(card);
    collection->communityCard = [details](GameObject* parent,
                                          const CommunityCardValues& values) -> GameObject* {
        auto* face = CanvasCommCardDesigner::Create(parent, "CommunityFace", {{0.5f, 0.5f}, {}, kTileSize});
        face->BuildCard(values);
        // The id is copied because values is only a reference, which may be gone by the time of a
        // click.
        const std::string id = values.cardID;
        face->gameObject().AddComponent<Button>()->onClick.AddListener([details, id] {
            PlayerData* hub = PlayerData::instance;
            if (!hub) return;
            // The card is looked up again at the click, so the details show the account's current
            // data. If the id is no longer in the list, nothing opens.
            for (CommunityCardValues& card : hub->communityCards)
                if (card.cardID == id) {
                    details->GetComponent<CommCardDetails>()->BuildCardArt(card, nullptr);
                    details->SetActive(true);
                    return;
                }
        });
        return &face->gameObject();
    };
    // Centred in the window and hidden at first; the collection gets the object itself so that it
    // can be switched on while cards load.
    collection->loadingScreen =
        &UIFactory::CreatePlainText(card, "CollectionLoading", 22, {{0.5f, 0.5f}, {0, -40}, {300, 40}},
                                    UIFactory::kMutedText)
             ->gameObject();
    BindKey(collection->loadingScreen->GetComponent<Text>(), "loc_txt_loading");
    collection->loadingScreen->SetActive(false);

    // The raised card over a backdrop, with its information and the craft or extract offer.
    Image* backdrop =
        UIFactory::CreateImage(card, "RaisedBackdrop", {0, 0, 0, 0}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    backdrop->gameObject().AddComponent<Button>()->onClick.AddListener(
        [collection] { collection->HideHighLightCollection(); });
    // Escape takes the same way out as a click on the backdrop. The backdrop is active only with a
    // raised card, which keeps this handler apart from the window's own.
    backdrop->gameObject().AddComponent<EscapeCloses>()->close = [collection] {
        collection->HideHighLightCollection();
    };
    backdrop->gameObject().SetActive(false);
    collection->backgroundFade = backdrop;
    RectTransform* raised = UIFactory::CreateRect(card, "RaisedCard", {{0.5f, 0.5f}, {}, kTileSize});
    collection->highLightCardDesigner =
        MakeCanvasCardFace(&raised->gameObject(), "RaisedFace", {{0.5f, 0.5f}, {}, kTileSize});
    Image* front = UIFactory::CreateImage(&raised->gameObject(), "RaisedOverlay", {1, 1, 1, 0},
                                          {{0.5f, 0.5f}, {}, kTileSize});
    // The overlay covers the whole card, so it must let the pointer through or it would swallow
    // clicks meant for what lies under it.
    front->raycastTarget = false;
    collection->highLightFront = front->gameObject().AddComponent<HighLightCollectionUnlocker>();
    collection->highLightFront->image = front;
    collection->highLightFront->deckCollection = collection;
    front->gameObject().SetActive(false);
    collection->highLightCard = raised;
    // At this scale the 112 by 160 card becomes about 246 by 352.
    collection->raisedScale = 2.2f;
    raised->gameObject().SetActive(false);
    // The two places differ only in height, so the panel slides in from below. At x 300 and 260
    // wide it spans 170 to 430, clear of a centred raised card, which reaches about 123, and
    // inside the window's half width of 440.
    collection->infoShown = {300, 0};
    collection->infoHidden = {300, -900};
    Image* info = UIFactory::CreateImage(card, "RaisedInfo", {0.1f, 0.11f, 0.16f, 1},
                                         {{0.5f, 0.5f}, collection->infoHidden, {260, 400}});
    GameObject* i = &info->gameObject();
    collection->highlightData = info->rectTransform();
    collection->cardInfoTitle =
        UIFactory::CreatePlainText(i, "InfoTitle", 20, UIFactory::TopCentre(12, 240, 30), Color::White());
    collection->cardInfoSubtitle = UIFactory::CreatePlainText(
        i, "InfoSubtitle", 13, UIFactory::TopCentre(44, 240, 20), UIFactory::kMutedText);
    collection->cardInfoRule = UIFactory::CreatePlainText(
        i, "InfoRule", 14, UIFactory::TopCentre(72, 236, 140), Color::White(), TextAnchor::UpperLeft);
    collection->cardInfoLore = UIFactory::CreatePlainText(
        i, "InfoLore", 12, UIFactory::TopCentre(216, 236, 90), UIFactory::kMutedText, TextAnchor::UpperLeft);
    // One button serves both crafting and extracting; the collection decides at the click which of
    // them applies to the raised card.
    Button* offer =
        KeyButton(i, "CraftOrExtract", "loc_but_decks_create", {{0.5f, 0}, {0, 16}, {220, 44}, {0.5f, 0}});
    offer->onClick.AddListener([collection] { collection->BuyOrDestroyCard(); });
    collection->extractButton = &offer->gameObject();
    // Crafting costs and extracting gives DNA: the button shows its currency as the shop does.
    Image* dna = UIFactory::CreateImage(&offer->gameObject(), "OfferCurrency", Color::White(),
                                        {{1, 0.5f}, {-10, 0}, {24, 24}, {1, 0.5f}});
    dna->sprite = Resources::Load<Sprite>("RewardIcons/dna");
    dna->raycastTarget = false;
    // The label is found by type among the button's children, and the currency image added above
    // does not get in the way because it carries no Text.
    collection->extractOrCreateTXT = offer->gameObject().GetComponentInChildren<Text>();
    if (auto* bound = collection->extractOrCreateTXT->gameObject().GetComponent<LocalizedText>())
        collection->extractOrCreateTXT->gameObject().DestroyComponent(
            bound);  // the offer writes its own text, in the language of the moment
    // Cleared so that the creation label it was built with is not seen before the offer has
    // written its own.
    collection->extractOrCreateTXT->text.clear();
    // Takes the same spot at the foot of the panel as the offer button, so the two are
    // alternatives and must not be shown together.
    collection->cantExtractButton =
        &BindKey(UIFactory::CreatePlainText(i, "CantExtract", 14, {{0.5f, 0}, {0, 16}, {230, 44}, {0.5f, 0}},
                                            UIFactory::kMutedText),
                 "loc_txt_collection_cantextract")
             ->gameObject();
    // Hidden only once everything is attached, so the area opens with the deck list in view and
    // the window waits for its button.
    card->SetActive(false);
    collection->factionEmblem = [](int faction) -> std::shared_ptr<Sprite> {
        CardDesignerManager* designs = CardDesignerManager::Instance();
        // The result is null without a designer manager or for a faction outside 0 to 3, so the
        // caller has to allow for a missing emblem.
        if (!designs || faction < 0 || faction >= 4) return nullptr;
        return designs->factionCards.factionIcon[static_cast<size_t>(faction)];
    };
    return collection;
}

}  // namespace kyx
