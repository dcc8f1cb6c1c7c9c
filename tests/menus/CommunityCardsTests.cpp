// The community cards section as the collection area builds it: sections by colour, tiles with the
// equipped skin and the owned count, the detail panel's controls for the viewed skin, a purchase
// refused for too few credits, and the equipped skins the deck chooser hands to the room.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "src/menus/CommunityScreens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/DecksSection.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx::test {
namespace {

// Derives name and code from the card id and a number, such as "<id> look 2" and "<id>-2", so the
// tests can predict both without reading them back.
CommunityCardSkin Skin(const std::string& card, int number, const std::string& type, bool owned,
                       bool equipped = false) {
    return {.cardName = card + " look " + std::to_string(number),
            .skinCode = card + "-" + std::to_string(number),
            .selected = equipped,
            .unlocked = owned,
            .type = type};
}

// Rewrites the skins in the player data and then builds the section through its real builder. The
// data has to be ready first, because the tiles and counts are made from it.
class CommunityCards : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        hub->localPlayer.playerName = "Ann";
        ASSERT_GE(hub->communityCards.size(), 2u);
        // Every card has its default skin equipped; the first has four, two of them owned.
        for (CommunityCardValues& card : hub->communityCards)
            card.skins = std::vector<CommunityCardSkin>{Skin(card.cardID, 0, "COMMON", true, true)};
        // Points into the hub's own list, so changes through it are seen by the section. It stays
        // valid only while no cards are added to or removed from that list.
        first = &hub->communityCards[0];
        (*first->skins)[0].selected = false;
        // Takes over as the equipped skin from number 0, so a tile that simply showed the first
        // skin would be caught.
        first->skins->push_back(Skin(first->cardID, 1, "RARE", true, true));
        first->skins->push_back(Skin(first->cardID, 2, "RARE", false));
        first->skins->push_back(Skin(first->cardID, 3, "ELITE", false));
        first->skins->push_back(Skin(first->cardID, 4, "EPIC", false));
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        view = BuildCommunityCards(canvas, {{0.5f, 0.5f}, {}, {880, 500}});
        engine.RunFrames(1);
        section = view->GetComponent<CommunityCardsSection>();
        details = section->CardDetailsObj->GetComponent<CommCardDetails>();
    }
    // Reads the heading through the built object tree, so it depends on the child names "TopBar"
    // and "Title".
    std::string Title(size_t section_) {
        return sections()[section_]->FindChild("TopBar")->FindChild("Title")->GetComponent<Text>()->text;
    }
    const std::vector<GameObject*>& sections() { return section->sections; }

    PlayerData* hub = nullptr;
    CommunityCardValues* first = nullptr;
    GameObject* canvas = nullptr;
    GameObject* view = nullptr;
    CommunityCardsSection* section = nullptr;
    CommCardDetails* details = nullptr;
};

TEST_F(CommunityCards, EachColourIsASectionAndEachTileShowsItsEquippedSkinAndTheOwnedCount) {
    // Collects the colours in catalogue order, adding one only when it differs from the previous
    // card's. This equals the number of sections as long as cards of one colour stand together.
    std::vector<CardColors> runs;
    for (const CommunityCardValues& card : hub->communityCards)
        if (runs.empty() || runs.back() != card.cardColor) runs.push_back(card.cardColor);
    ASSERT_EQ(sections().size(), runs.size());
    for (size_t n = 0; n < runs.size(); ++n)
        EXPECT_EQ(Title(n), Localized(CommunityColourOf(runs[n])->titleKey)) << n;
    ASSERT_EQ(section->allCommunityCards.size(), hub->communityCards.size());

    CommunityCollectionCard* four = section->allCommunityCards[0];
    EXPECT_EQ(four->cardName->text, first->cardID + " look 1");
    EXPECT_TRUE(four->skinsCount->gameObject().parent()->activeSelf());
    // Skins 0 and 1 are owned out of the five numbered 0 to 4.
    EXPECT_EQ(four->skinsCount->text, "2/5");
    CommunityCollectionCard* one = section->allCommunityCards[1];
    EXPECT_EQ(one->cardName->text, hub->communityCards[1].cardID + " look 0");
    // The whole badge is hidden through its parent, not just the text, when a card has a single
    // skin.
    EXPECT_FALSE(one->skinsCount->gameObject().parent()->activeSelf()) << "a single skin: no count";

    // A language change relabels the sections in creation order.
    LocalizationManager::Instance()->LoadLocalization(Languages::spanish);
    EXPECT_EQ(Title(0), Localized(CommunityColourOf(runs[0])->titleKey));
    // Guards the comparison above, which would also pass if both sides were empty.
    EXPECT_NE(Title(0), "");
}

TEST_F(CommunityCards, TheViewedSkinOffersEquipWhenOwnedAndBuyWhenLockedAndForSale) {
    section->allCommunityCards[0]->ButtonPressed();
    ASSERT_TRUE(section->CardDetailsObj->activeSelf());
    // The entries follow the skin numbers, which lets the table below use a number as the index.
    ASSERT_EQ(details->_skinsObj.size(), 5u);
    EXPECT_EQ(details->selectedSkin, first->cardID + "-1") << "the equipped skin is viewed first";
    // Covers the three outcomes: equipped needs no control, owned offers equip, locked offers buy
    // if its type has a price. The "RARE" skin costs 250 and the "EPIC" one 350, while the "ELITE"
    // one has no price and so offers neither.
    const struct {
        int skin;
        bool equip, buy;
        const char* price;
    } cases[] = {{1, false, false, ""},  // owned and equipped
                 {0, true, false, ""},   // owned
                 {2, false, true, "250 Credits"},
                 {4, false, true, "350 Credits"},
                 {3, false, false, ""}};  // locked but not for sale
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        details->_skinsObj[static_cast<size_t>(c.skin)]->SelectThisSkin();
        EXPECT_EQ(details->selectedSkin, first->cardID + "-" + std::to_string(c.skin));
        EXPECT_EQ(details->equipBtn->activeSelf(), c.equip);
        EXPECT_EQ(details->unlockBtn->activeSelf(), c.buy);
        if (c.buy) {
            EXPECT_EQ(details->unlockPrice->text, c.price);
            // Over its button, apart from the back control beneath (canvas y grows upward).
            const Rect price = RectTransform::Of(&details->unlockPrice->gameObject())->CanvasRect();
            const Rect buy = RectTransform::Of(details->unlockBtn)->CanvasRect();
            const Rect back = RectTransform::Of(GameObject::Find("CloseCardDetails"))->CanvasRect();
            EXPECT_GE(price.y, buy.y + buy.height - 0.5f) << "above the buy control";
            EXPECT_GE(price.x, buy.x - 0.5f);
            EXPECT_LE(price.x + price.width, buy.x + buy.width + 0.5f);
            EXPECT_LE(back.y + back.height, buy.y + 0.5f) << "the back control stays under the buy control";
        }
        EXPECT_EQ(details->title->text, first->cardID + " look " + std::to_string(c.skin));
        // Checks all five frames on each pass, so a frame left yellow by the previous selection
        // fails too.
        for (size_t i = 0; i < details->_skinsObj.size(); ++i)
            EXPECT_EQ(details->_skinsObj[i]->outline->color == Color(1, 0.92f, 0.016f, 1),
                      i == static_cast<size_t>(c.skin))
                << "only the viewed skin's frame is yellow";
    }
    // The loop has viewed every skin by now, yet number 1 is still the equipped one: viewing a
    // skin does not equip it.
    EXPECT_TRUE(details->_skinsObj[1]->equipped->activeSelf());
    EXPECT_FALSE(details->_skinsObj[2]->equipped->activeSelf());
    EXPECT_TRUE(details->_skinsObj[2]->blocked->activeSelf());
}

TEST_F(CommunityCards, TooFewCreditsShowTheErrorAndSendNothing) {
    // One credit below the price of 250.
    hub->localPlayer.common_currency = 249;
    section->allCommunityCards[0]->ButtonPressed();
    details->_skinsObj[2]->SelectThisSkin();  // a locked "RARE" skin: 250 credits
    details->PreBuySkin();
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    // The first alert asks for confirmation and names the price; the shortage is reported only
    // after the player accepts.
    EXPECT_NE(KyxAlertManager::Shown()[0]->DescriptionShown().find("250"), std::string::npos);
    // Accepts the purchase. The frame that follows lets the answer be handled before the result is
    // checked.
    KyxAlertManager::Shown()[0]->Close(true);
    engine.RunFrames(1);
    EXPECT_FALSE(details->Requesting());
    auto shown = KyxAlertManager::Shown();
    ASSERT_FALSE(shown.empty());
    // The last alert in the list is the newest, so the error is looked for there.
    EXPECT_EQ(shown.back()->DescriptionShown(), Localized("loc_but_comcards_errorskin1"));
    EXPECT_FALSE((*first->skins)[2].unlocked);
    // Neither the lock nor the balance may change when the purchase is refused.
    EXPECT_EQ(hub->localPlayer.common_currency, 249);
}

TEST_F(CommunityCards, TheDeckChooserTakesTheEquippedSkinOfEveryCardInCatalogueOrder) {
    (*hub->communityCards[1].skins)[0].selected = false;  // none equipped: an empty entry
    GameObject* o = &UIFactory::Stretched(canvas, "Chooser")->gameObject();
    // Deactivated before the component is added, so the chooser is opened by the explicit call
    // below.
    o->SetActive(false);
    o->AddComponent<DeckSelector>()->OpenDeckSelector();
    const std::vector<std::string>& skins = hub->localPlayer.communitySkins;
    // The list runs parallel to the catalogue, one entry for each card, so a position identifies
    // its card.
    ASSERT_EQ(skins.size(), hub->communityCards.size());
    EXPECT_EQ(skins[0], first->cardID + "-1");
    // A card with nothing equipped keeps an empty entry. Leaving it out would shift the third
    // card's skin into the second card's place.
    EXPECT_EQ(skins[1], "");
    EXPECT_EQ(skins[2], hub->communityCards[2].cardID + "-0");
}

}  // namespace
}  // namespace kyx::test
