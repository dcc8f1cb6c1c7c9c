// The shop and the pack window through the real stand-in server, with the program's own main
// menu: Ann buys three packs with DNA (the server charges her and counts them), opens one and
// keeps three, and the server's owned cards and DNA end exactly as her client counted them; a
// forged unlock afterwards changes nothing on the server; a missing legendary is crafted in the
// collection with exactly its price and extracted again, each time as the server counts it. Then
// she crafts a missing card of her faction for good, buys and equips a skin, builds a deck with
// the new cards and challenges her friend Bob with it: his client receives exactly that deck, the
// skins the server has equipped for her, and her account's avatar, rating and level.
//
// This process is Ann; a forked child (PeerProcess) is Bob, who meets her only through the server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendMatchInviteManager.h"
#include "src/community/FriendPanelView.h"
#include "src/match/FactionCardData.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/DecksSection.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/MenuClient.h"
#include "tests/integration/support/PeerProcess.h"

namespace kyx::test {
namespace {

// Bob's whole run in the child process: "" when it went as it should, else what went wrong. He
// tells Ann everything Ann's "set friend ready" gave his client.
std::string PlayBob(const DevServer& server, const std::filesystem::path& folder, PeerProcess::Parent& ann) {
    if (!ann.AwaitWord()) return "no start";
    Client bob(server, folder);
    if (std::string e = AcceptChallengeAndAwaitTheDeck(bob, "Bob", "Ann", ann); !e.empty()) return e;
    const KyxPlayer& got = bob.hub->oponentPlayer;
    ann.Tell(got.playerName + "|" + std::to_string(got.playerAvatar) + "|" + std::to_string(got.mmr) + "|" +
             std::to_string(got.level) + "|" + JoinList(got.cards, '/') + "|" +
             JoinList(got.communitySkins, '/'));
    bob.social->ChooseFriendMatchDeck(0);
    if (!bob.Until([&] { return bob.InMatch(); })) return "Bob never entered the match";
    // Stay connected until Ann is in the match too: leaving gives the match up.
    return ann.AwaitWord() ? "" : "Ann never finished";
}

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

TEST_F(ShopAndPacks, BoughtWithDnaOpenedAndThreeKeptAsTheServerCountsThemThenPlayedWithAFriend) {
    // Bob's process is made before any network thread exists here; it waits for the word to start.
    PeerProcess bob([&](PeerProcess::Parent& ann) { return PlayBob(server, folder / "bob", ann); });
    ASSERT_TRUE(bob.started());

    MenuClient ann(server, folder / "ann");
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.Register(server, "Bob"));
    auto friends =
        WebRequest::PostRaw(server.apiBase() + "test/seed/friends", R"(["Ann", "Bob"])", "application/json");
    friends->Send();
    ASSERT_TRUE(ann.Until([&] { return friends->isDone(); }) && friends->succeeded());
    ASSERT_TRUE(ann.Seed(server, "Ann", R"({"credits": 50, "dna": 30})"));
    // Made before the login, as the app does, so the login's loads reach it.
    FriendListManager* friendsPanel = FriendPanelView::Create();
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
    const std::set<std::string> ownedBefore = ann.ServerOwned("Ann");
    EXPECT_EQ(ownedBefore,
              std::set<std::string>(ann.hub->unlockedCards.begin(), ann.hub->unlockedCards.end()));
    // Three kept, never a razorcorp legendary: the one she lacks is crafted for good further on.
    std::vector<int> kept, left;
    for (int slot = 0; slot < static_cast<int>(packs->allCards.size()); ++slot)
        (kept.size() < 3 && packs->allCards[slot]->ID.rfind("02-3-", 0) != 0 ? kept : left).push_back(slot);
    ASSERT_EQ(kept.size(), 3u);
    for (int slot : kept) packs->SelectOrDeselectCard(packs->allCards[slot]);
    packs->RotateAllCards();
    ASSERT_TRUE(ann.Until([&] { return ann.Get("store/get_opened_carbon_packs/Ann") == "[]"; }))
        << "the server settles the pack";
    const std::set<std::string> ownedAfter = ann.ServerOwned("Ann");
    EXPECT_EQ(ownedAfter,
              std::set<std::string>(ann.hub->unlockedCards.begin(), ann.hub->unlockedCards.end()));
    for (int slot : left) {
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
    EXPECT_EQ(ann.ServerOwned("Ann"), ownedAfter);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), account.value("premium_currency", -1));

    // ---- The collection: a missing legendary crafted with exactly its price, then extracted.
    ASSERT_TRUE(ann.Seed(server, "Ann", R"({"dna": 400, "packages": 2})"));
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
    // The enlarged card's one button: crafts a missing card, extracts an owned one.
    auto craftOrExtract = [&](CollectionsCard* tile) {
        collection->ShowHighLightCollection(tile);
        if (!ann.Until([&] { return collection->showingHighlightCard; })) return false;
        collection->BuyOrDestroyCardConfirmation();
        return ann.Until([&] { return !collection->Requesting() && !collection->creatingOrDestroyingCard; });
    };
    ASSERT_TRUE(craftOrExtract(missing));
    EXPECT_EQ(ann.hub->localPlayer.premium_currency, 0);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), 0);
    EXPECT_TRUE(ann.ServerOwned("Ann").count(crafted));
    ASSERT_TRUE(craftOrExtract(missing));
    EXPECT_EQ(ann.hub->localPlayer.premium_currency, 100);
    EXPECT_EQ(ann.Account("Ann").value("premium_currency", -1), 100);
    EXPECT_FALSE(ann.ServerOwned("Ann").count(crafted));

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

    // ---- A missing legendary of her own faction crafted for good, on that faction's tab.
    ASSERT_TRUE(ann.Seed(server, "Ann", R"({"credits": 250, "dna": 400, "packages": 2})"));
    ann.hub->localPlayer.premium_currency = 400;
    ann.hub->localPlayer.common_currency = 250;
    GameObject::Find("OpenCollectionButton")->GetComponent<Button>()->Press();
    ann.engine.RunFrames(1);
    GameObject::Find("FactionTab1")->GetComponent<Button>()->Press();
    ASSERT_TRUE(ann.Until([&] {
        return !collection->Loading() && !collection->allFactionCards.empty() &&
               collection->allFactionCards[0]->cardID.rfind("02-", 0) == 0;
    })) << "the razorcorp grid";
    missing = nullptr;
    for (CollectionsCard* tile : collection->allFactionCards)
        if (!tile->unlocked && tile->rarity == 3 && !ann.ServerOwned("Ann").count(tile->cardID))
            missing = tile;
    ASSERT_NE(missing, nullptr);
    const std::string forGood = missing->cardID;
    ASSERT_TRUE(craftOrExtract(missing));
    ASSERT_TRUE(ann.ServerOwned("Ann").count(forGood));
    collection->gameObject().SetActive(false);

    // ---- A skin bought with credits and equipped, as the server then lists it.
    GameObject::Find("CollectionTab1")->GetComponent<Button>()->Press();
    CommunityCardsSection* section = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        section = ann.engine.FindObjectOfType<CommunityCardsSection>();
        return section && !section->allCommunityCards.empty();
    }));
    // The first rare skin she does not own: the pack she opened may have granted one.
    CommunityCollectionCard* skinned = nullptr;
    std::string skinCode;
    for (CommunityCollectionCard* tile : section->allCommunityCards) {
        const auto& skins = tile->communityCardValues->skins;
        for (const CommunityCardSkin& skin : skins ? *skins : std::vector<CommunityCardSkin>{})
            if (!skinned && skin.type == "RARE" && !skin.unlocked) {
                skinned = tile;
                skinCode = skin.skinCode;
            }
    }
    ASSERT_NE(skinned, nullptr) << "a rare skin for sale";
    const std::string skinCard = skinned->communityCardValues->cardID;
    skinned->gameObject().GetComponent<Button>()->Press();
    auto* details = section->CardDetailsObj->GetComponent<CommCardDetails>();
    auto forSale = std::find_if(details->_skinsObj.begin(), details->_skinsObj.end(),
                                [&](CommunitySkinObj* tile) { return tile->skin.skinCode == skinCode; });
    ASSERT_NE(forSale, details->_skinsObj.end()) << skinCode;
    (*forSale)->SelectThisSkin();
    GameObject* buy = GameObject::Find("BuySkinButton");
    ASSERT_NE(buy, nullptr) << skinCode << " is offered for sale";
    buy->GetComponent<Button>()->Press();
    ASSERT_FALSE(KyxAlertManager::Shown().empty());
    KyxAlertManager::Shown().back()->Close(true);
    ASSERT_TRUE(
        ann.Until([&] { return !details->Requesting() && ann.hub->localPlayer.common_currency == 0; }));
    GameObject::Find("EquipSkinButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(ann.Until([&] { return !details->Requesting(); }));
    std::map<std::string, std::string> equipped;  // by card, as the server lists it
    for (const auto& row : nlohmann::json::parse(ann.Get("active_user_skins/Ann"), nullptr, false))
        equipped[row.value("card_code", "")] = row.value("skin_code", "");
    ASSERT_EQ(equipped[skinCard], skinCode);
    section->CardDetailsObj->SetActive(false);

    // ---- A new razorcorp deck in the editor: the new cards first, then the starter's as slots allow.
    GameObject::Find("CollectionTab0")->GetComponent<Button>()->Press();
    ann.engine.RunFrames(1);
    GameObject::Find("NewDeckButton")->GetComponent<Button>()->Press();
    ann.engine.RunFrames(1);
    for (AddDeckButton* b : ann.engine.FindObjectsOfType<AddDeckButton>())
        if (b->faction == Factions::razorcorp) b->gameObject().GetComponent<Button>()->Press();
    DeckBuilder* editor = DeckBuilder::InScene();
    ASSERT_TRUE(editor && editor->editorPanel->activeInHierarchy());
    ann.engine.RunFrames(2);
    std::set<std::string> newCards = {forGood};
    for (const std::string& id : ownedAfter)
        if (!ownedBefore.count(id) && id.rfind("02-", 0) == 0) newCards.insert(id);
    std::vector<DeckBuilderCard*> offered = editor->instantiatedCards;
    std::stable_partition(offered.begin(), offered.end(),
                          [&](DeckBuilderCard* c) { return newCards.count(c->cardID) > 0; });
    for (DeckBuilderCard* card : offered) editor->AddCardToDeck(*card);
    ASSERT_GE(editor->GetCardCount(), 20);  // new action cards may add to the starter's eight
    std::vector<std::string> built;
    for (const FactionCardData* card : editor->equippedCards) built.push_back(card->cardID);
    // Every new card has room, but for a third legendary.
    for (const std::string& id : newCards)
        if (id == forGood || id[3] != '3') EXPECT_EQ(std::count(built.begin(), built.end(), id), 1) << id;
    editor->deckName->SetText("Ann's new cards");
    GameObject::Find("SaveDeckButton")->GetComponent<Button>()->Press();
    int saved = -1;
    ASSERT_TRUE(ann.Until([&] {
        if (editor->editorPanel->activeSelf() || ann.hub->isGettingDecks) return false;
        for (size_t k = 0; k < ann.hub->KyxDecks.size(); ++k)
            if (ann.hub->KyxDecks[k].deckName == "Ann's new cards" && ann.hub->KyxDecks[k].ID > 0)
                saved = static_cast<int>(k);
        return saved >= 0;
    })) << "the saved deck never came back from the server";
    const std::vector<std::string> deck = ann.hub->KyxDecks[static_cast<size_t>(saved)].factionCardsID;
    EXPECT_EQ(std::set<std::string>(deck.begin(), deck.end()),
              std::set<std::string>(built.begin(), built.end()));

    // ---- Bob challenged from the friends panel; Ann's deck choice offers the new deck.
    ASSERT_TRUE(bob.Say());
    ASSERT_EQ(bob.ReadLine(), "menu");
    ASSERT_TRUE(ann.Until([&] { return ann.screens.Saw("Bob online"); })) << "Ann never saw Bob come online";
    friendsPanel->OpenPanel();
    friendsPanel->OpenFriendOptions("Bob");
    ASSERT_TRUE(friendsPanel->challengeShown);
    friendsPanel->InviteFriendToMatch();
    auto* invites = GameObject::Find("FriendInviteManager")->GetComponent<FriendMatchInviteManager>();
    ASSERT_TRUE(ann.Until([&] { return invites->deckSelector->activeInHierarchy(); }))
        << "Bob never accepted";
    while (invites->deckIndex != saved) invites->NextDeck();
    EXPECT_EQ(invites->deckText->text, "Ann's new cards (" + std::to_string(deck.size()) + ")");
    invites->ChooseDeck();

    // What Bob's client took from "set friend ready": exactly her deck, her equipped skins of
    // every community card in catalogue order, and her account's values.
    std::vector<std::string> skins;
    for (const CommunityCardValues& card : ann.hub->communityCards) skins.push_back(equipped[card.cardID]);
    const nlohmann::json me = ann.Account("Ann");
    EXPECT_EQ(bob.ReadLine(), "Ann|" + std::to_string(me.value("selected_avatar", -1)) + "|" +
                                  std::to_string(me.value("mmr", -1)) + "|" +
                                  std::to_string(me.value("level", -1)) + "|" + JoinList(deck, '/') + "|" +
                                  JoinList(skins, '/'));
    ASSERT_TRUE(ann.Until([&] { return ann.InMatch(); })) << "Ann never entered the match";
    EXPECT_EQ(ann.hub->currentMatch.type, TypeOfMatch::friendMatch);
    ASSERT_TRUE(bob.Say());
    EXPECT_TRUE(bob.EndedWithoutError());
}

}  // namespace
}  // namespace kyx::test
