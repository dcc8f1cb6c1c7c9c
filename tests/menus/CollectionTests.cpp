// The collection's grid from the owned lists (by each card's own rarity), its rarity and
// owned-only filters, the raised card's offer by ownership and starter deck, and the overlay's
// dissolve that ends a craft or extract once.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCardData.h"
#include "src/menus/DeckCollection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"

namespace kyx::test {
namespace {

// Records what a tile was told to display instead of drawing it: the last card shown, the obscured
// state and the gray state. The remaining calls have no effect because no test here reads them.
struct TileFace : CardFace {
    std::string shown;
    bool obscure = false, gray = false;
    void Show(const FactionCardData& card) override { shown = card.cardID; }
    void ShowDescription(bool) override {}
    bool Obscured() const override { return obscure; }
    void SetObscure(bool o) override { obscure = o; }
    void SetObscuringColor(Color) override {}
    void SetShine(float) override {}
    void SetGrayScale(bool g) override { gray = g; }
    void SetAlpha(float) override {}
};

// Builds a DeckCollection by hand from the few objects these tests touch. The player data is
// created before it, and the tests supply the owned cards through InstantiateCards.
class Collection : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        GameObject* screen = GameObject::Create("DeckCollection", canvas);
        collection = screen->AddComponent<DeckCollection>();
        collection->cardSelectorPivot = &UIFactory::CreateRect(screen, "Grid", {})->gameObject();
        // Called for a new tile, and gives each one its own TileFace. That is what makes the cast
        // from designer to TileFace in the tests valid.
        collection->tileTemplate = [](GameObject* parent) {
            auto* tile =
                UIFactory::CreateRect(parent, "Tile", {})->gameObject().AddComponent<CollectionsCard>();
            tile->designer = std::make_unique<TileFace>();
            return tile;
        };
        collection->highLightCard = UIFactory::CreateRect(screen, "Raised", {});
        collection->highLightCardDesigner = std::make_unique<TileFace>();
        collection->extractButton = GameObject::Create("Extract", screen);
        collection->cantExtractButton = GameObject::Create("CantExtract", screen);
        collection->extractOrCreateTXT = UIFactory::CreateText(screen, "Offer", "", 12, {});
        // FirstOf searches the same faction, so the cards it returns belong to the catalogue the
        // collection shows.
        collection->factionSelected = static_cast<int>(Factions::razorcorp);
    }
    // Returns the first catalogue card of that rarity, or null if the faction has none.
    const FactionCardData* FirstOf(Rarities rarity) {
        for (const FactionCardData* card : hub->FactionCatalogue(Factions::razorcorp))
            if (card->rarity == rarity) return card;
        return nullptr;
    }
    // Filtered tiles are deactivated, not removed, so allFactionCards keeps its full size and the
    // active flag tells what the player sees.
    std::vector<CollectionsCard*> Visible() {
        std::vector<CollectionsCard*> shown;
        for (CollectionsCard* tile : collection->allFactionCards)
            if (tile->gameObject().activeSelf()) shown.push_back(tile);
        return shown;
    }
    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
    DeckCollection* collection = nullptr;
};

TEST_F(Collection, OwnedCardsCountOnlyUnderTheirOwnRarityAndLeadEachRarity) {
    const FactionCardData* legendary = FirstOf(Rarities::legendary);
    const FactionCardData* epic = FirstOf(Rarities::epic);
    ASSERT_TRUE(legendary && epic);
    PlayerCards owned;
    // Both ids are listed as legendaries, but the epic's own rarity does not match the list, so it
    // must stay locked.
    owned.legendaries = legendary->cardID + "," + epic->cardID;  // the epic under the wrong rarity
    collection->InstantiateCards(owned);
    const size_t catalogue = hub->FactionCatalogue(Factions::razorcorp).size();
    ASSERT_FALSE(collection->allFactionCards.empty());
    // May be smaller than the catalogue because cards marked notInPlayerDecks get no tile; the
    // loop below checks that none slipped in.
    EXPECT_LE(collection->allFactionCards.size(), catalogue);
    CollectionsCard* first = collection->allFactionCards.front();
    EXPECT_EQ(first->cardID, legendary->cardID);
    EXPECT_TRUE(first->unlocked);
    for (CollectionsCard* tile : collection->allFactionCards) {
        SCOPED_TRACE(tile->cardID);
        // Exactly one tile may be unlocked. This also catches the misplaced epic, whose tile must
        // be obscured and gray like any other card that is not owned.
        EXPECT_EQ(tile->unlocked, tile->cardID == legendary->cardID);
        auto* face = static_cast<TileFace*>(tile->designer.get());
        EXPECT_EQ(face->shown, tile->cardID);
        EXPECT_EQ(face->obscure, !tile->unlocked);
        EXPECT_EQ(face->gray, !tile->unlocked);
        EXPECT_FALSE(hub->GetFactionCardFromID(tile->cardID)->notInPlayerDecks) << "the computer's card";
    }
    // Rarity order: legendaries, epics, actions, neutrals.
    std::vector<int> rarities;
    // Only changes of rarity are recorded, so each rarity must form one unbroken run. A stray
    // legendary after the epics would add another entry and fail the comparison.
    for (CollectionsCard* tile : collection->allFactionCards)
        if (rarities.empty() || rarities.back() != tile->rarity) rarities.push_back(tile->rarity);
    EXPECT_EQ(rarities, (std::vector<int>{3, 2, 0, 1}));
}

TEST_F(Collection, TheRarityFilterAndTheOwnedOnlyViewTogether) {
    const FactionCardData* epic = FirstOf(Rarities::epic);
    PlayerCards owned;
    owned.epics = epic->cardID;
    owned.actions = FirstOf(Rarities::action)->cardID;
    collection->InstantiateCards(owned);
    const size_t all = collection->allFactionCards.size();
    EXPECT_EQ(Visible().size(), all);
    // A filter number is not always a rarity value: 2 selects the epics, but 0 shows everything,
    // although 0 is also the rarity value of the actions.
    collection->ApplyFactionFilter(2);  // epic
    for (CollectionsCard* tile : Visible()) EXPECT_EQ(tile->rarity, static_cast<int>(Rarities::epic));
    // Both conditions must now hold, so of the two owned cards only the epic remains; the owned
    // action is hidden by the rarity filter.
    collection->SwitchShowingAvailable(true);
    ASSERT_EQ(Visible().size(), 1u);
    EXPECT_EQ(Visible()[0]->cardID, epic->cardID);
    collection->ApplyFactionFilter(0);
    EXPECT_EQ(Visible().size(), 2u);  // the owned epic and action
    collection->SwitchShowingAvailable(false);
    EXPECT_EQ(Visible().size(), all);
    collection->ApplyFactionFilter(9);  // outside the table: nothing changes
    // The number 9 is rejected before it is stored, so the filter keeps the 0 set above.
    EXPECT_EQ(collection->factionFilter, 0);
}

TEST_F(Collection, TheRaisedCardOffersCraftOrExtractAndAStarterCardCannotBeExtracted) {
    const FactionCardData* legendary = FirstOf(Rarities::legendary);
    const FactionCardData* epic = FirstOf(Rarities::epic);
    // Puts the owned legendary in the starter deck, which is what swaps the extract button for the
    // one that refuses.
    hub->localPlayer.first_deck = {legendary->cardID};
    PlayerCards owned;
    owned.legendaries = legendary->cardID;
    collection->InstantiateCards(owned);
    // Finds a tile by card id. The cast on the null result is needed because both return
    // statements of the lambda must have the same type.
    auto tileOf = [&](const std::string& id) {
        for (CollectionsCard* tile : collection->allFactionCards)
            if (tile->cardID == id) return tile;
        return static_cast<CollectionsCard*>(nullptr);
    };
    collection->ShowHighLightCollection(tileOf(legendary->cardID));
    EXPECT_TRUE(collection->showingHighlightCard);
    EXPECT_FALSE(collection->extractButton->activeSelf());
    EXPECT_TRUE(collection->cantExtractButton->activeSelf());
    // An owned card shows what extracting returns, here 100 with a plus sign; the locked epic
    // further down shows its cost of 200 with a minus sign.
    EXPECT_EQ(collection->priceToCreateOrDestroy, 100);
    EXPECT_EQ(collection->extractOrCreateTXT->text, Localized("loc_but_factioncards_extract") + " +100");
    collection->ShowHighLightCollection(tileOf(epic->cardID));  // one raised card at a time
    // The second call was ignored because a card was already raised. The epic can be shown only
    // after the first card has been lowered and its movement has finished.
    EXPECT_EQ(collection->ActualCollectionsCard->cardID, legendary->cardID);
    collection->HideHighLightCollection();
    engine.RunFor(0.5);
    EXPECT_FALSE(collection->showingHighlightCard);

    collection->ShowHighLightCollection(tileOf(epic->cardID));
    EXPECT_TRUE(collection->extractButton->activeSelf());
    EXPECT_EQ(collection->priceToCreateOrDestroy, 200);
    EXPECT_EQ(collection->extractOrCreateTXT->text, Localized("loc_but_decks_create") + " -200");
    // One short of the price of 200, so the purchase must stop at an alert, with no craft under
    // way and the tile still locked.
    hub->localPlayer.premium_currency = 199;
    collection->BuyOrDestroyCardConfirmation();
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    EXPECT_EQ(KyxAlertManager::Shown()[0]->DescriptionShown(), Localized("loc_des_factioncards_dnaerror"));
    EXPECT_FALSE(collection->creatingOrDestroyingCard);
    EXPECT_FALSE(tileOf(epic->cardID)->unlocked);
}

TEST_F(Collection, TheOverlayDissolvesInAFifthOfASecondAndThenLowersTheCard) {
    // Nothing is owned, so the raised card is a locked one, as it would be before a craft.
    PlayerCards owned;
    collection->InstantiateCards(owned);
    collection->ShowHighLightCollection(collection->allFactionCards.front());
    engine.RunFor(0.5);
    auto* overlay = UIFactory::CreateImage(canvas, "Front", Color::White(), {})
                        ->gameObject()
                        .AddComponent<HighLightCollectionUnlocker>();
    // The overlay's links are set by hand, since no screen builder runs here.
    overlay->image = overlay->gameObject().GetComponent<Image>();
    overlay->deckCollection = collection;
    overlay->JumpToFullOn();
    EXPECT_FLOAT_EQ(overlay->image->color.a, 1);
    // Set directly so that the end of the dissolve has a state to clear; no craft is started
    // through the service.
    collection->creatingOrDestroyingCard = true;  // as a craft under way
    overlay->TurnOff();
    engine.RunFor(0.1);
    // Halfway through the 0.2 seconds the level should be near 0.5. The wide bounds leave room for
    // the size of a frame step.
    EXPECT_GT(overlay->level, 0.2f);
    EXPECT_LT(overlay->level, 0.8f);
    EXPECT_TRUE(collection->showingHighlightCard);
    engine.RunFor(0.15);
    // After 0.25 seconds in all the dissolve is over. Level counts upward while the image's alpha
    // falls, so level 1 means fully transparent.
    EXPECT_FLOAT_EQ(overlay->level, 1);
    EXPECT_FLOAT_EQ(overlay->image->color.a, 0);
    engine.RunFor(0.4);  // the card back at its tile
    EXPECT_FALSE(collection->showingHighlightCard);
    // The flag falls once the overlay has finished, which leaves the collection ready for another
    // craft or extract.
    EXPECT_FALSE(collection->creatingOrDestroyingCard);
}

}  // namespace
}  // namespace kyx::test
