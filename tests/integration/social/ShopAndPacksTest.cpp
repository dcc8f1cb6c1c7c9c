// The shop and the pack window through the real stand-in server, with the program's own main
// menu: Ann buys three packs with DNA (the server charges her and counts them), opens one and
// keeps three, and the server's owned cards and DNA end exactly as her client counted them; a
// forged unlock afterwards changes nothing on the server; a missing legendary is crafted in the
// collection with exactly its price and extracted again, each time as the server counts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Selectable.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/MenuClient.h"

namespace kyx::testing {
namespace {

struct ShopClient : MenuClient {
    using MenuClient::MenuClient;
    std::string Get(const std::string& path) {
        auto r = WebRequest::Get(link->databaseURL + path);
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded() ? r->text() : "error " + r->error();
    }
    // The server's view of the account: its record at a fresh login.
    nlohmann::json Account(const std::string& name) {
        auto r =
            WebRequest::PostForm(link->databaseURL + "login", {{"username", name}, {"password", "pw1234"}});
        r->Send();
        if (!Until([&] { return r->isDone(); })) return {};
        auto j = nlohmann::json::parse(r->text(), nullptr, false);
        return j.is_array() && !j.empty() ? j[0] : nlohmann::json{};
    }
    std::set<std::string> ServerOwned() {
        std::set<std::string> owned;
        auto rows = nlohmann::json::parse(Get("unlocked_cards/Ann"), nullptr, false);
        if (!rows.is_array()) return owned;
        for (const auto& row : rows)
            for (const char* field : {"legendaries", "epics", "neutrals", "actions"})
                for (const std::string& id : SplitList(row.value(field, ""), ',')) owned.insert(id);
        return owned;
    }
};

class ShopAndPacks : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("shop-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    DevServer server;
    std::filesystem::path folder;
};

TEST_F(ShopAndPacks, BoughtWithDnaOpenedAndThreeKeptAsTheServerCountsThem) {
    ShopClient ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann"));
    auto seed = WebRequest::PostRaw(server.apiBase() + "test/seed/currency/Ann",
                                    R"({"credits": 50, "dna": 30})", "application/json");
    seed->Send();
    ASSERT_TRUE(ann.Until([&] { return seed->isDone(); }) && seed->succeeded());
    ASSERT_TRUE(ann.LogIn("Ann"));
    ASSERT_EQ(ann.hub->localPlayer.premium_currency, 30);

    // ---- The shop lists the server's offers; three packs for 30 DNA.
    auto* menu = ann.engine.FindObjectOfType<UIManagerMainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->ChangeState(2);
    StoreController* store = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        store = ann.engine.FindObjectOfType<StoreController>();
        return store && !store->Loading() && !store->shopPanels.empty();
    }));
    auto tile = std::find_if(store->shopPanels.begin(), store->shopPanels.end(),
                             [](ShopNormalPanel* t) { return t->code == "CARBON_3"; });
    ASSERT_NE(tile, store->shopPanels.end());
    (*tile)->BuyItem();
    ASSERT_EQ(KyxAlertManager::Shown().size(), 1u);
    KyxAlertManager::Shown()[0]->Close(true);
    ASSERT_TRUE(ann.Until([&] { return ann.hub->localPlayer.packages == 3; })) << "buy accepted";
    EXPECT_EQ(ann.hub->localPlayer.premium_currency, 0);
    nlohmann::json account = ann.Account("Ann");
    EXPECT_EQ(account.value("packages", -1), 3);
    EXPECT_EQ(account.value("premium_currency", -1), 0);

    // ---- One pack opened: five cards, three kept.
    ann.engine.RunFrames(1);
    GameObject* openButton = GameObject::Find("OpenPackButton");
    ASSERT_NE(openButton, nullptr) << "the packs counter offers the window once a pack is owned";
    openButton->GetComponent<Button>()->Press();
    OpenPackManager* packs = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        packs = ann.engine.FindObjectOfType<OpenPackManager>();
        return packs && packs->ui->activeInHierarchy();
    })) << "the window's controls appear after its fade";
    GameObject::Find("OpenThisPackButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(ann.Until([&] {
        return !packs->Requesting() && !packs->openingAnimation() &&
               std::all_of(packs->allCards.begin(), packs->allCards.end(), [](PackCard* c) { return c; });
    })) << "the five cards laid out";
    EXPECT_EQ(ann.hub->localPlayer.packages, 2);
    const std::set<std::string> ownedBefore = ann.ServerOwned();
    EXPECT_EQ(ownedBefore,
              std::set<std::string>(ann.hub->unlockedCards.begin(), ann.hub->unlockedCards.end()));
    for (int slot : {0, 2, 4}) packs->SelectOrDeselectCard(packs->allCards[slot]);
    packs->RotateAllCards();
    ASSERT_TRUE(ann.Until([&] { return ann.Get("store/get_opened_carbon_packs/Ann") == "[]"; }))
        << "the server settles the pack";
    const std::set<std::string> ownedAfter = ann.ServerOwned();
    EXPECT_EQ(ownedAfter,
              std::set<std::string>(ann.hub->unlockedCards.begin(), ann.hub->unlockedCards.end()));
    for (int slot : {1, 3}) {
        const std::string& id = packs->allCards[slot]->ID;
        EXPECT_EQ(ownedAfter.count(id), ownedBefore.count(id)) << "a card left in the pack: " << id;
    }
    account = ann.Account("Ann");
    EXPECT_EQ(account.value("premium_currency", -1), ann.hub->localPlayer.premium_currency);
    EXPECT_EQ(account.value("packages", -1), 2);

    // ---- A forged unlock with no pack to settle changes nothing.
    const std::string notOwned = [&] {
        for (const char* id : {"01-3-001", "03-3-001", "04-3-001", "01-3-006"})
            if (!ownedAfter.count(id)) return std::string(id);
        return std::string();
    }();
    ASSERT_FALSE(notOwned.empty());
    struct Meter : SocialListener {
        int level = -1;
        void SetActivityLevel(int l) override { level = l; }
    } meter;
    ann.social->Listen(&meter);
    ann.social->DuplicatedCard(0);
    ann.social->UnlockCard(notOwned);
    ann.social->DuplicatedCard(400);
    ann.social->UnlockCard("");
    ann.social->GetActivityMeter();  // answered after the server handled the two before it
    ASSERT_TRUE(ann.Until([&] { return meter.level >= 0; }));
    ann.social->Unlisten(&meter);
    EXPECT_EQ(ann.ServerOwned(), ownedAfter);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), account.value("premium_currency", -1));

    // ---- The collection: a missing legendary crafted with exactly its price, then extracted.
    auto seed400 = WebRequest::PostRaw(server.apiBase() + "test/seed/currency/Ann",
                                       R"({"dna": 400, "packages": 2})", "application/json");
    seed400->Send();
    ASSERT_TRUE(ann.Until([&] { return seed400->isDone(); }) && seed400->succeeded());
    ann.hub->localPlayer.premium_currency = 400;  // the client's count of the server's change
    menu->ChangeState(1);
    ann.engine.RunFrames(1);
    GameObject::Find("OpenCollectionButton")->GetComponent<Button>()->Press();
    DeckCollection* collection = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        collection = ann.engine.FindObjectOfType<DeckCollection>();
        return collection && !collection->Loading() && !collection->allFactionCards.empty();
    })) << "the first faction's grid";
    CollectionsCard* missing = nullptr;
    for (CollectionsCard* tile : collection->allFactionCards)
        if (!tile->unlocked && tile->rarity == 3 && !ownedAfter.count(tile->cardID)) missing = tile;
    ASSERT_NE(missing, nullptr);
    const std::string crafted = missing->cardID;
    collection->ShowHighLightCollection(missing);
    ASSERT_TRUE(ann.Until([&] { return collection->showingHighlightCard; }));
    collection->BuyOrDestroyCardConfirmation();
    ASSERT_TRUE(
        ann.Until([&] { return !collection->Requesting() && !collection->creatingOrDestroyingCard; }));
    EXPECT_EQ(ann.hub->localPlayer.premium_currency, 0);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), 0);
    EXPECT_TRUE(ann.ServerOwned().count(crafted));
    collection->ShowHighLightCollection(missing);
    ASSERT_TRUE(ann.Until([&] { return collection->showingHighlightCard; }));
    collection->BuyOrDestroyCardConfirmation();
    ASSERT_TRUE(
        ann.Until([&] { return !collection->Requesting() && !collection->creatingOrDestroyingCard; }));
    EXPECT_EQ(ann.hub->localPlayer.premium_currency, 100);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), 100);
    EXPECT_FALSE(ann.ServerOwned().count(crafted));

    // ---- A pack answer that is not the pack's record: the error dialog, and the window closes.
    collection->gameObject().SetActive(false);
    const std::string api = ann.link->databaseURL;
    ann.link->databaseURL = api + "test/echo/";  // answers what it was sent, not a pack
    menu->OpenPackOpener();
    packs->OpenPackWindow();
    ASSERT_TRUE(ann.Until([&] { return packs->ui->activeInHierarchy(); }));
    packs->OpenPack(false);
    ASSERT_TRUE(ann.Until([&] { return !packs->Requesting(); }));
    auto shown = KyxAlertManager::Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->DescriptionShown(), Localized("loc_not_kyxalert_packError"));
    shown.back()->Close(true);
    ASSERT_TRUE(ann.Until([&] { return !packs->windowIsOpen; }));
    ann.link->databaseURL = api;
}

}  // namespace
}  // namespace kyx::testing
