// The shop's tiles from the offer list, the purchase dialogs by balance, and a purchase applied
// once, only on the server's acceptance and only while it is pending.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/account/Matchmaking.h"
#include "src/account/NetworkManager.h"
#include "src/account/SocialLink.h"
#include "src/menus/StoreController.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/menus/MenuTestSupport.h"
#include "tests/support/RecordingSocket.h"

namespace kyx::test {
namespace {

// Drives a StoreController on its own small screen and checks what its tiles show and what a
// purchase does to the player's balances in hub. Each test hands offers to FillNormalItems, which
// makes the tiles; BuyItem on a tile leads to a dialog, ConfirmBuy sends the request, and
// FinishBuy applies the purchase held in actualBuy. The screen stays inactive in the plain
// fixture, so FinishBuy and the tiles are called directly there. The derived fixture builds a link
// with a recorded socket first and activates the shop afterwards, so that acceptances come in as
// server events.
class Shop : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        hub = GameObject::Create("PlayerData")->AddComponent<PlayerData>();
        canvas = &UIFactory::CreateCanvas("Canvas", {1280, 720})->gameObject();
        GameObject* screen = GameObject::Create("Shop", canvas);
        screen->SetActive(false);  // no offers are loaded: the tests give them
        store = screen->AddComponent<StoreController>();
        store->packsPivot = GameObject::Create("Packs", screen);
        store->creditsPivot = GameObject::Create("Credits", screen);
        // Builds just the three texts that the tests read. backgroundImage stays unset, and the
        // hover test adds its own.
        store->ShopNormalPanelTemplate = [](GameObject* parent) {
            GameObject* o = GameObject::Create("Tile", parent);
            auto* tile = o->AddComponent<ShopNormalPanel>();
            tile->title = UIFactory::CreateText(o, "Title", "", 16, {});
            tile->price1 = UIFactory::CreateText(o, "Price", "", 16, {});
            tile->bonusTXT = UIFactory::CreateText(o, "Bonus", "", 16, {});
            return tile;
        };
    }
    // Tiles stand in the order of the offers that made one, so after a skipped offer the indices
    // move up. at() throws on a missing tile, so a short list fails the test instead of reading
    // past its end.
    ShopNormalPanel* Tile(size_t i) { return store->shopPanels.at(i); }

    PlayerData* hub = nullptr;
    GameObject* canvas = nullptr;
    StoreController* store = nullptr;
};

TEST_F(Shop, OffersBecomeTilesByKindWithTheirTitlesPricesBonusesAndCurrency) {
    // After the code and title an offer gives its amount, its bonus, its DNA price and its credit
    // price, where 0 means not sold in that currency.
    store->FillNormalItems({
        {"CARBON_1", "1 CARBON PACK ", 1, 0, 0, 100},
        {"CREDITS_500", "500 CREDITS", 500, 0, 40, 0},
        {"CARBON_3", "3 CARBON PACKS", 3, 0, 30, 45},
        {"AVATAR_9", "AN AVATAR", 1, 0, 5, 0},  // neither kind: no tile
        {"CARBON_X", "MYSTERY BOX", 1, 50, 0, 200},
    });
    ASSERT_EQ(store->shopPanels.size(), 4u);
    struct Row {
        std::string title, price, bonus;
        ShopElementType kind;
        Currency paid;
    };
    const std::string pack = Localized("loc_txt_store_carbonpack");
    const std::string packs = Localized("loc_txt_store_carbonpacks");
    // The title is rebuilt from the amount and a localised word, singular for 1 and plural for 3.
    // MYSTERY BOX matches no such word and keeps its own text.
    const Row expected[] = {
        {"1 " + pack, "100", "", ShopElementType::Packs, Currency::CREDIT},
        {"500 " + Localized("loc_but_store_credits"), "40", "", ShopElementType::Credits, Currency::DNA},
        {"3 " + packs, "30", "", ShopElementType::Packs, Currency::DNA},  // both prices: DNA
        {"MYSTERY BOX", "200", "+50 " + Localized("loc_txt_store_bonusincluded"), ShopElementType::Packs,
         Currency::CREDIT},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tile(i)->title->text, expected[i].title);
        EXPECT_EQ(Tile(i)->price1->text, expected[i].price);
        // A tile without a bonus hides the text object, so what the hidden text holds is left
        // unchecked.
        EXPECT_EQ(Tile(i)->bonusTXT->gameObject().activeSelf(), !expected[i].bonus.empty());
        if (!expected[i].bonus.empty()) EXPECT_EQ(Tile(i)->bonusTXT->text, expected[i].bonus);
        EXPECT_EQ(Tile(i)->shopElementType, expected[i].kind);
        EXPECT_EQ(Tile(i)->currencyUsed, expected[i].paid);
    }
    // The kind also decides the pivot that the tile hangs under, not just its label.
    EXPECT_EQ(Tile(1)->gameObject().parent(), store->creditsPivot);
    store->DeleteAllPanels();
    EXPECT_TRUE(store->shopPanels.empty());
}

// The question names its price in its currency.
TEST_F(Shop, TheExactPriceAsksForConfirmationAndOneLessShowsTheError) {
    // Tile 0 costs 30 DNA and tile 1 costs 100 credits. Each is tried one short and then exact.
    // When short, the other currency is ample (1000), and when exact it is 0, so a check against
    // the wrong balance fails both ways.
    store->FillNormalItems(
        {{"CARBON_3", "3 CARBON PACKS", 3, 0, 30, 0}, {"CARBON_1", "1 CARBON PACK ", 1, 0, 0, 100}});
    const struct {
        size_t tile;
        int dna, credits;
        std::string title, description;
    } cases[] = {
        {0, 29, 1000, Localized("loc_tit_store_error"), Localized("loc_but_store_errordna")},
        {0, 30, 0, Localized("loc_tit_store_alerttitle"), "Buy 3 Packs?\nPrice: 30 DNA"},
        {1, 1000, 99, Localized("loc_tit_store_error"), Localized("loc_but_store_errorcredits")},
        {1, 0, 100, Localized("loc_tit_store_alerttitle"), "Buy 1 Packs?\nPrice: 100 Credits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " " + std::to_string(c.dna) + "/" + std::to_string(c.credits));
        hub->localPlayer.premium_currency = c.dna;
        hub->localPlayer.common_currency = c.credits;
        Tile(c.tile)->BuyItem();
        auto shown = KyxAlertManager::Shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->TitleShown(), c.title);
        if (!c.description.empty()) EXPECT_EQ(shown[0]->DescriptionShown(), c.description);
        // Closes the dialog and gives it frames to go, since the next case again expects exactly
        // one shown.
        shown[0]->Decline();
        engine.RunFrames(30);
    }
}

TEST_F(Shop, AnAcceptedPurchaseIsAppliedOnceAndOnlyWhilePending) {
    store->FillNormalItems(
        {{"CARBON_3", "3 CARBON PACKS", 3, 0, 30, 0}, {"CREDITS_500", "500 CREDITS", 500, 0, 40, 0}});
    // Distinct starting values show which balance moved: the 3 packs at 30 DNA give 1 + 3 = 4
    // packages and 100 - 30 = 70 DNA. Applied twice, it would be 7 packages and 40 DNA.
    hub->localPlayer.premium_currency = 100;
    hub->localPlayer.common_currency = 7;
    hub->localPlayer.packages = 1;

    store->FinishBuy();  // nothing pending: nothing applied
    // Set by hand in place of ConfirmBuy, so that no link is needed to make a purchase pending.
    store->actualBuy = Tile(0);
    store->FinishBuy();
    store->FinishBuy();  // a second acceptance of the same purchase
    EXPECT_EQ(hub->localPlayer.packages, 4);
    EXPECT_EQ(hub->localPlayer.premium_currency, 70);
    EXPECT_EQ(hub->localPlayer.common_currency, 7);

    store->actualBuy = Tile(1);
    store->ChangeState(1);  // a tab change forgets the pending purchase
    store->FinishBuy();
    EXPECT_EQ(hub->localPlayer.common_currency, 7);
    // Made pending again after the tab change, the same tile now goes through: 7 + 500 = 507
    // credits and 70 - 40 = 30 DNA.
    store->actualBuy = Tile(1);
    store->FinishBuy();
    EXPECT_EQ(hub->localPlayer.common_currency, 507);
    EXPECT_EQ(hub->localPlayer.premium_currency, 30);
}

TEST_F(Shop, TheHoverGrowsTheTileAndItsArtWithinTheirBounds) {
    store->FillNormalItems({{"CARBON_1", "1 CARBON PACK ", 1, 0, 0, 100}});
    ShopNormalPanel* tile = Tile(0);
    tile->backgroundImage = UIFactory::CreateImage(&tile->gameObject(), "Back", Color::White(), {});
    tile->selected = true;
    // FixedUpdate is called directly, so the steps are counted exactly. A hundred of them would
    // overshoot both bounds if the values were not clamped.
    for (int i = 0; i < 100; ++i) tile->FixedUpdate();
    EXPECT_FLOAT_EQ(tile->backgroundAlpha, 1);
    EXPECT_FLOAT_EQ(tile->artScale, 1.1f);
    tile->selected = false;
    for (int i = 0; i < 5; ++i) tile->FixedUpdate();
    // Five steps of 0.07 take the alpha from 1 to 0.65, still above its floor of 0.5, so this
    // measures the step and not the clamp. The tolerance covers the rounding of repeated
    // subtraction.
    EXPECT_NEAR(tile->backgroundAlpha, 1 - 5 * 0.07f, 1e-5);
    for (int i = 0; i < 100; ++i) tile->FixedUpdate();
    EXPECT_FLOAT_EQ(tile->backgroundAlpha, 0.5f);
    EXPECT_FLOAT_EQ(tile->artScale, 1);
    EXPECT_FLOAT_EQ(tile->backgroundImage->color.a, 0.5f);
}

// The purchase over a scripted server link: "buy item" as the server reads it, the acceptance that
// the link hands to the shop, and a wait that gives up when no acceptance comes.
class ShopOverTheLink : public Shop {
  protected:
    void SetUp() override {
        Shop::SetUp();
        link = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
        // The link gets ownership of the socket and the fixture keeps a bare pointer to it, valid
        // just as long as the link holds that socket. It is set before BuildConnection so that the
        // link is built on the recorder and not on a real connection.
        link->socketFactory = [this](const std::string&) {
            auto s = std::make_unique<kyx::test::RecordingSocket>();
            socket = s.get();
            return s;
        };
        link->serverIP = "http://127.0.0.1:1/socket.io/";
        link->BuildConnection();
        Matchmaking::Install(*link);
        SocialLink::Install(*link);
        link->ConnectToServer();
        store->gameObject().SetActive(true);  // listens to the link; its offers request fails offline
        engine.RunFrames(2);
        store->FillNormalItems({{"CARBON_3", "3 CARBON PACKS", 3, 0, 30, 0}});
        hub->localPlayer.premium_currency = 30;
    }
    NetworkManager* link = nullptr;
    kyx::test::RecordingSocket* socket = nullptr;
};

TEST_F(ShopOverTheLink, TheAcceptanceAppliesThePendingPurchaseAndALateOneNothing) {
    // Called directly, as if the question had been answered with yes. The type sent is DNA because
    // the offer has a DNA price.
    Tile(0)->ConfirmBuy();
    auto buys = socket->EmittedAs("buy item");
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].args, ServerSocket::Json::parse(R"([{"code": "CARBON_3", "type": "DNA"}])"));
    EXPECT_NE(store->canvasLoading, nullptr);
    // The acceptance carries no data: what is applied comes from the pending tile, here 3 packs
    // for all 30 DNA. The loading canvas goes with it.
    socket->Fire("buy accepted");
    EXPECT_EQ(hub->localPlayer.packages, 3);
    EXPECT_EQ(hub->localPlayer.premium_currency, 0);
    EXPECT_EQ(store->canvasLoading, nullptr);

    // Refilled because the first purchase spent it all. A late acceptance applied by mistake would
    // then show as 6 packages and 0 DNA.
    hub->localPlayer.premium_currency = 30;
    Tile(0)->ConfirmBuy();
    engine.RunFor(16);  // no acceptance within the wait
    EXPECT_EQ(store->actualBuy, nullptr);
    EXPECT_EQ(store->canvasLoading, nullptr);
    auto shown = KyxAlertManager::Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->DescriptionShown(), Localized("loc_not_store_buytimeout"));
    // The timeout has cleared actualBuy, so this acceptance finds nothing pending and leaves both
    // values as they were.
    socket->Fire("buy accepted");
    EXPECT_EQ(hub->localPlayer.packages, 3);
    EXPECT_EQ(hub->localPlayer.premium_currency, 30);
}

}  // namespace
}  // namespace kyx::test
