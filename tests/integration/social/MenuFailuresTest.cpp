// One player's menus against the stand-in server, whose test hook refuses or holds back the next
// answer of a route: after each refused or late answer the screens show what the server holds,
// the failure is shown as one, and nothing the player made is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Strings.h"
#include "engine/net/WebRequest.h"
#include "engine/text/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "src/account/PlayerDataLoads.h"
#include "src/account/MainMenuLoader.h"
#include "src/community/FriendListManager.h"
#include "src/community/FriendPanelView.h"
#include "src/community/NotificationManager.h"
#include "src/community/ProfileBackgroundSelector.h"
#include "src/community/ProfileSection.h"
#include "src/community/SocialToasts.h"
#include "src/match/FactionCardData.h"
#include "src/match/MatchTypes.h"
#include "src/menus/DeckBuilder.h"
#include "src/menus/DeckBuilderCard.h"
#include "src/menus/DecksSection.h"
#include "src/menus/OpenPackManager.h"
#include "src/menus/StoreController.h"
#include "src/menus/DeckCollection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "src/services/localization/LocalizationManager.h"
#include "tests/integration/social/MenuClient.h"

namespace kyx::test {
namespace {

// A deck as both sides can tell it: identifier, name, faction and its cards in order.
using DeckView = std::tuple<int, std::string, std::string, std::vector<std::string>>;

struct FailuresClient : MenuClient {
    using MenuClient::MenuClient;

    // "refuse/ROUTE", "hold/ROUTE" or "release/ROUTE" of the server's answer hooks.
    bool Hook(const std::string& what) {
        auto r = WebRequest::PostRaw(link->databaseURL + "test/answers/" + what, "", "text/plain");
        r->Send();
        return Until([&] { return r->isDone(); }) && r->succeeded();
    }
    // How many requests of the route the server holds back.
    int Held(const std::string& route) { return std::atoi(Get("test/answers/held/" + route).c_str()); }
    void Press(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<Button>()->Press();
        engine.RunFrames(1);
    }
    // The last dialog shown, or its absence.
    std::string LastDialog() {
        auto shown = KyxAlertManager::Shown();
        return shown.empty() ? std::string("no dialog") : shown.back()->DescriptionShown();
    }
    void CloseDialogs() {
        for (KyxDefaultAlert* dialog : KyxAlertManager::Shown()) dialog->Close(false);
        engine.RunFrames(1);
    }

    std::vector<DeckView> ServerDecks() {
        std::vector<DeckView> decks;
        for (const auto& d : nlohmann::json::parse(Get("gamedecks/Ann"), nullptr, false)) {
            std::vector<std::string> cards;
            for (const char* field : {"legendaries", "epics", "actions", "neutrals"})
                for (const std::string& id : SplitList(d.value(field, ""), ',')) cards.push_back(id);
            decks.emplace_back(d.value("id", 0), d.value("deckname", ""), d.value("faction", ""), cards);
        }
        return decks;
    }
    std::vector<DeckView> ClientDecks() const {
        std::vector<DeckView> decks;
        for (const KyxDeck& d : hub->KyxDecks)
            decks.emplace_back(d.ID, d.deckName, std::string(FactionWireText(d.factions)), d.factionCardsID);
        return decks;
    }
    // The counters the screens show are the account's as the server counts it.
    void ExpectCurrenciesAsTheServerHolds(const std::string& step) {
        const nlohmann::json account = Account("Ann");
        EXPECT_EQ(hub->localPlayer.common_currency, account.value("common_currency", -1)) << step;
        EXPECT_EQ(hub->localPlayer.premium_currency, account.value("premium_currency", -1)) << step;
        EXPECT_EQ(hub->localPlayer.packages, account.value("packages", -1)) << step;
    }
    // The collection's grid: the cards of the faction asked for, owned as the server counts them.
    void ExpectGridAsTheServerHolds(const DeckCollection& collection, const std::string& prefix,
                                    const std::string& step) {
        const std::set<std::string> owned = ServerOwned("Ann");
        EXPECT_EQ(std::set<std::string>(hub->unlockedCards.begin(), hub->unlockedCards.end()), owned) << step;
        ASSERT_FALSE(collection.allFactionCards.empty()) << step;
        for (const CollectionsCard* tile : collection.allFactionCards) {
            EXPECT_EQ(tile->cardID.substr(0, prefix.size()), prefix) << step;
            EXPECT_EQ(tile->unlocked, owned.count(tile->cardID) == 1) << step << ": " << tile->cardID;
        }
    }
    DecksSection* DeckList() {
        for (DecksSection* s : engine.FindObjectsOfType<DecksSection>())
            if (s->isCollection) return s;
        return nullptr;
    }
    // The collection's deck list: each tile names the deck it acts on, in the server's order.
    void ExpectDecksAsTheServerHolds(const std::string& step) {
        const std::vector<DeckView> server = ServerDecks();
        EXPECT_EQ(ClientDecks(), server) << step;
        DecksSection* section = DeckList();
        ASSERT_NE(section, nullptr) << step;
        ASSERT_EQ(section->decks.size(), server.size()) << step;
        for (size_t k = 0; k < server.size(); ++k) {
            EXPECT_EQ(section->decks[k]->deckNumber, static_cast<int>(k)) << step;
            EXPECT_EQ(section->decks[k]->text->text, RichText::Escape(std::get<1>(server[k]))) << step;
        }
    }
};

class MenuFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("failures-" + std::to_string(::getpid()));
        ASSERT_TRUE(server.Start()) << server.error();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    DevServer server;
    std::filesystem::path folder;
};

TEST_F(MenuFailures, RefusedAndLateAnswersLeaveEachScreenAsTheServerHoldsIt) {
    FailuresClient ann(server, folder);
    ASSERT_TRUE(ann.Register(server, "Ann"));
    ASSERT_TRUE(ann.Seed(server, "Ann", R"({"credits": 800, "dna": 450})"));
    ASSERT_TRUE(ann.LogIn("Ann"));
    auto* menu = ann.engine.FindObjectOfType<UIManagerMainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->ChangeState(1);
    ann.engine.RunFrames(1);
    ann.ExpectDecksAsTheServerHolds("at the start");

    // ---- A new deck whose first save is refused stays new in the editor; saved again, it is added.
    ann.Press("NewDeckButton");
    for (AddDeckButton* b : ann.engine.FindObjectsOfType<AddDeckButton>())
        if (b->faction == Factions::razorcorp) b->gameObject().GetComponent<Button>()->Press();
    DeckBuilder* editor = DeckBuilder::InScene();
    ASSERT_TRUE(editor && editor->editorPanel->activeInHierarchy());
    ann.engine.RunFrames(2);
    std::vector<DeckBuilderCard*> offered = editor->instantiatedCards;
    for (DeckBuilderCard* card : offered) editor->AddCardToDeck(*card);
    std::vector<std::string> built;
    for (const FactionCardData* card : editor->equippedCards) built.push_back(card->cardID);
    editor->deckName->SetText("Second");
    const std::vector<DeckView> before = ann.ServerDecks();
    ASSERT_TRUE(ann.Hook("refuse/gamedeck/add"));
    ann.Press("SaveDeckButton");
    ASSERT_TRUE(ann.Until([&] { return !editor->Saving(); }));
    EXPECT_EQ(ann.LastDialog(), Localized("loc_txt_decks_saveerror"));
    EXPECT_EQ(ann.ServerDecks(), before);
    EXPECT_TRUE(editor->editorPanel->activeInHierarchy()) << "the built deck stays in the editor";
    EXPECT_TRUE(editor->newDeck);
    EXPECT_EQ(editor->deckName->text(), "Second");
    EXPECT_EQ(editor->GetCardCount(), static_cast<int>(built.size()));
    ann.CloseDialogs();
    // Saved again under a slow answer, with a second press while it waits: added once.
    ASSERT_TRUE(ann.Hook("hold/gamedeck/add"));
    ann.Press("SaveDeckButton");
    ASSERT_TRUE(ann.Until([&] { return ann.Held("gamedeck/add") == 1; }));
    ann.Press("SaveDeckButton");
    EXPECT_EQ(ann.ServerDecks(), before);
    EXPECT_TRUE(editor->newDeck) << "new until the server has taken it";
    ASSERT_TRUE(ann.Hook("release/gamedeck/add"));
    ASSERT_TRUE(ann.Until([&] { return !editor->Saving() && !ann.hub->isGettingDecks; }));
    EXPECT_FALSE(editor->editorPanel->activeInHierarchy());
    const std::vector<DeckView> after = ann.ServerDecks();
    ASSERT_EQ(after.size(), before.size() + 1) << "added once";
    EXPECT_EQ(std::get<1>(after.back()), "Second");
    EXPECT_EQ(std::get<3>(after.back()), built);
    ann.ExpectDecksAsTheServerHolds("after the second save");

    // ---- A refused deletion brings the deck back, and every tile acts on the deck it names.
    DecksSection* deckList = ann.DeckList();
    ASSERT_FALSE(deckList->decks.empty());
    deckList->decks.front()->gameObject().GetComponent<Button>()->Press();
    ASSERT_TRUE(ann.Hook("refuse/gamedeck/delete"));
    ann.Press("DeleteDeckButton");
    ASSERT_FALSE(KyxAlertManager::Shown().empty());
    KyxAlertManager::Shown().back()->Close(true);
    ASSERT_TRUE(ann.Until([&] { return !PlayerDataLoads::Of(*ann.hub).DeletingDeck(); }));
    ann.engine.RunFrames(2);
    EXPECT_EQ(ann.LastDialog(), Localized("loc_txt_decks_deleteerror"));
    EXPECT_EQ(ann.ServerDecks(), after);
    ann.ExpectDecksAsTheServerHolds("after the refused deletion");
    ann.CloseDialogs();

    // ---- The collection: a faction chosen while the first one's answer is slow shows its own grid.
    ASSERT_TRUE(ann.Hook("hold/unlocked_cards/Ann/veravudare"));
    ann.Press("OpenCollectionButton");  // opens on the first faction
    DeckCollection* collection = ann.engine.FindObjectOfType<DeckCollection>();
    ASSERT_NE(collection, nullptr);
    ASSERT_TRUE(ann.Until([&] { return ann.Held("unlocked_cards/Ann/veravudare") == 1; }));
    ann.Press("FactionTab1");
    ASSERT_TRUE(ann.Until([&] { return !collection->Loading() && !collection->allFactionCards.empty(); }));
    ASSERT_TRUE(ann.Hook("release/unlocked_cards/Ann/veravudare"));
    ann.Get("packs");  // answered after the released one
    ann.engine.RunFrames(3);
    EXPECT_EQ(collection->factionSelected, static_cast<int>(Factions::razorcorp));
    ann.ExpectGridAsTheServerHolds(*collection, "02-", "after the slow answer of another faction");

    // ---- A refused craft: the card looks missing again, a dialog says so, the DNA is the server's.
    CollectionsCard* missing = nullptr;
    for (CollectionsCard* tile : collection->allFactionCards)
        if (!missing && !tile->unlocked && tile->rarity == static_cast<int>(Rarities::action)) missing = tile;
    ASSERT_NE(missing, nullptr);
    ASSERT_TRUE(ann.Hook("refuse/create/Ann"));
    collection->ShowHighLightCollection(missing);
    ASSERT_TRUE(ann.Until([&] { return collection->showingHighlightCard; }));
    collection->BuyOrDestroyCardConfirmation();
    ASSERT_TRUE(ann.Until([&] {
        return !collection->Requesting() && !collection->creatingOrDestroyingCard &&
               !collection->showingHighlightCard;
    }));
    EXPECT_EQ(ann.LastDialog(), Localized("loc_des_factioncards_createerror"));
    EXPECT_FALSE(missing->unlocked);
    ann.ExpectGridAsTheServerHolds(*collection, "02-", "after the refused craft");
    ann.ExpectCurrenciesAsTheServerHolds("after the refused craft");
    ann.CloseDialogs();
    collection->gameObject().SetActive(false);

    // ---- Meanwhile another device of hers buys a background (300 credits): this one cannot know.
    ASSERT_TRUE(ann.Post("bg/unlock_bg/Ann/1", {}));

    // ---- A purchase accepted after the shop gave up waiting: the counters follow the server's.
    menu->ChangeState(2);
    StoreController* store = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        store = ann.engine.FindObjectOfType<StoreController>();
        return store && !store->Loading() && !store->shopPanels.empty();
    }));
    auto offer = std::find_if(store->shopPanels.begin(), store->shopPanels.end(),
                              [](ShopNormalPanel* t) { return t->code == "CARBON_1"; });  // 100 credits
    ASSERT_NE(offer, store->shopPanels.end());
    ASSERT_TRUE(ann.Hook("hold/buy%20item"));
    (*offer)->BuyItem();
    ASSERT_FALSE(KyxAlertManager::Shown().empty());
    KyxAlertManager::Shown().back()->Close(true);
    ASSERT_TRUE(ann.Until([&] { return ann.Held("buy%20item") == 1; }));
    ann.engine.RunFor(16);  // past the shop's wait
    EXPECT_EQ(ann.LastDialog(), Localized("loc_not_store_buytimeout"));
    EXPECT_EQ(store->actualBuy, nullptr);
    EXPECT_EQ(ann.hub->localPlayer.common_currency, 800) << "nothing applied while it is held back";
    ann.CloseDialogs();
    ASSERT_TRUE(ann.Hook("release/buy%20item"));
    ASSERT_TRUE(ann.Until([&] { return ann.hub->localPlayer.packages == 1; })) << "the late acceptance";
    ann.ExpectCurrenciesAsTheServerHolds("after the late acceptance");

    // ---- A pack of two cards to choose (a copy, two unknown to the catalogue): both are kept.
    const std::set<std::string> ownedBefore = ann.ServerOwned("Ann");
    std::string fresh, known;
    for (const FactionCardData* card : ann.hub->FactionCatalogue(Factions::razorcorp)) {
        if (card->notInPlayerDecks || card->rarity != Rarities::action) continue;
        (ownedBefore.count(card->cardID) ? known : fresh) = card->cardID;
    }
    ASSERT_TRUE(!fresh.empty() && !known.empty());
    auto seed = WebRequest::PostRaw(
        server.apiBase() + "test/seed/next-pack/Ann",
        nlohmann::json::array({fresh, fresh, known, "99-9-999", "98-9-998"}).dump(), "application/json");
    seed->Send();
    ASSERT_TRUE(ann.Until([&] { return seed->isDone(); }) && seed->succeeded());
    ann.engine.RunFrames(1);
    ann.Press("OpenPackButton");
    OpenPackManager* packs = nullptr;
    ASSERT_TRUE(ann.Until([&] {
        packs = ann.engine.FindObjectOfType<OpenPackManager>();
        return packs && packs->ui->activeInHierarchy();
    }));
    ann.Press("OpenThisPackButton");
    ASSERT_TRUE(ann.Until([&] { return !packs->Requesting() && !packs->openingAnimation(); }));
    EXPECT_EQ(packs->KeepCount(), 2);
    EXPECT_TRUE(packs->backButton->activeSelf()) << "a way out while choosing";
    EXPECT_EQ(packs->helpTexts->GetComponent<Text>()->text, Localized("loc_txt_packs_choosefewer"));
    EXPECT_FALSE(packs->confirmButton->activeSelf());
    std::vector<PackCard*> laid;
    for (PackCard* card : packs->allCards)
        if (card) laid.push_back(card);
    ASSERT_EQ(laid.size(), 3u);  // the unknown ones leave their slots empty
    for (PackCard* card : laid) packs->SelectOrDeselectCard(card);  // the copy's tap changes nothing
    EXPECT_EQ(packs->selectedCardsCount, 2);
    EXPECT_TRUE(packs->confirmButton->activeSelf());
    ann.Press("ConfirmPackButton");
    ASSERT_TRUE(ann.Until([&] { return ann.Get("store/get_opened_carbon_packs/Ann") == "[]"; }))
        << "the server settles the pack";
    ASSERT_TRUE(ann.Until([&] { return !packs->Revealing(); }));
    EXPECT_TRUE(ann.ServerOwned("Ann").count(fresh));
    EXPECT_TRUE(packs->continueButton->activeSelf() && packs->backButton->activeSelf());
    ann.ExpectCurrenciesAsTheServerHolds("after the pack");
    packs->ClosePackWindow();
    ASSERT_TRUE(ann.Until([&] { return !packs->gameObject().activeSelf(); }));

    // ---- The background bought on the other device, bought here: the server charges nothing again.
    ann.Press("ProfileButton");
    auto* profile = menu->panels[3]->GetComponent<ProfileSection>();
    ASSERT_TRUE(ann.Until([&] { return profile->Settled() && profile->loadedProfile; }));
    ProfileBackgroundSelector* picker = OpenProfileBackground::Open();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(ann.Until([&] { return !picker->items.empty(); }));
    auto nightCity = std::find_if(picker->items.begin(), picker->items.end(),
                                  [](ProfileBackgroundItem* i) { return i->background->bg_number == "1"; });
    ASSERT_NE(nightCity, picker->items.end());
    (*nightCity)->SetSelected();
    ASSERT_FALSE(KyxAlertManager::Shown().empty());
    KyxAlertManager::Shown().back()->Close(true);
    ASSERT_TRUE(ann.Until([&] { return !(*nightCity)->Buying(); }));
    EXPECT_EQ(picker->selectedBackground, "1");
    ann.ExpectCurrenciesAsTheServerHolds("after buying a background owned already");

    // ---- A refused save: the profile keeps the background the server holds, and says so.
    const std::string shownBefore = profile->loadedProfile->selected_bg;
    ASSERT_TRUE(ann.Hook("refuse/bg/set_user_bg"));
    picker->SaveBackground();
    ASSERT_TRUE(ann.Until([&] { return !picker->Saving(); }));
    EXPECT_EQ(ann.LastDialog(), Localized("loc_des_profilebkg_saveerror"));
    EXPECT_EQ(profile->loadedProfile->selected_bg, shownBefore);
    const auto onServer = nlohmann::json::parse(ann.Get("get_profile_info/Ann"), nullptr, false);
    ASSERT_TRUE(onServer.is_array() && !onServer.empty());
    EXPECT_EQ(onServer[0].value("selected_bg", ""), shownBefore);
}

// A friend request shows as sent only once the server took it, a refused one keeps the typed name,
// and a failed load of the friend list or of the requests says so in a toast.
TEST_F(MenuFailures, AFriendRequestIsSentOnlyWhenTheServerTookItAndAFailedFriendLoadSaysSo) {
    FailuresClient ann(server, folder);
    ASSERT_TRUE(ann.Register(server, "Ann") && ann.Register(server, "Bob") && ann.Register(server, "Cid"));
    NotificationManager* toasts = NotificationManager::Create();
    toasts->gameObject().AddComponent<SocialToasts>();  // as the app has it
    FriendListManager* friends = FriendPanelView::Create();
    ASSERT_TRUE(ann.LogIn("Ann"));
    auto toasted = [&](const std::string& key) {
        return std::any_of(toasts->messages.begin(), toasts->messages.end(),
                           [&](const KyXMessage& m) { return m.messageString == Localized(key); });
    };
    friends->OpenPanel();
    friends->OpenFriendInvite();
    ann.engine.RunFrames(2);
    GameObject* fieldObject = GameObject::Find("AddFriendField");
    ASSERT_NE(fieldObject, nullptr) << "the add-friend window";
    auto* field = fieldObject->GetComponent<InputField>();

    ASSERT_TRUE(ann.Hook("refuse/addfriend"));
    field->SetText("Bob");
    ann.Press("SendFriendRequest");
    ASSERT_TRUE(ann.Until([&] { return toasted("loc_not_notifyarea_requestsenderror"); }));
    EXPECT_FALSE(toasted("loc_not_notifyarea_friendinvitesent"));
    EXPECT_EQ(field->text(), "Bob") << "the typed name is kept for another try";

    ASSERT_TRUE(ann.Hook("hold/addfriend"));
    ann.Press("SendFriendRequest");
    ASSERT_TRUE(ann.Until([&] { return ann.Held("addfriend") == 1; }));
    ann.engine.RunFrames(5);
    EXPECT_FALSE(toasted("loc_not_notifyarea_friendinvitesent")) << "not before the server took it";
    ASSERT_TRUE(ann.Hook("release/addfriend"));
    ASSERT_TRUE(ann.Until([&] { return toasted("loc_not_notifyarea_friendinvitesent"); }));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(ann.Post("addfriend", {{"username_a", "Bob"}, {"username_b", "Ann"}}))
        << "the server holds the request: another is refused as asked already";

    // The account look-up after a request the server took is refused: nothing says it was not sent.
    toasts->messages.clear();
    ASSERT_TRUE(ann.Hook("refuse/users/Cid"));
    field->SetText("Cid");
    ann.Press("SendFriendRequest");
    ASSERT_TRUE(ann.Until([&] { return toasted("loc_not_notifyarea_friendinvitesent"); }));
    ann.Get("packs");  // answered after the look-up
    ann.engine.RunFrames(2);
    EXPECT_FALSE(toasted("loc_not_notifyarea_requestsenderror"));

    // A load of the friend list and the requests again (as after a reconnection), both refused.
    ASSERT_TRUE(ann.Hook("refuse/get_pending_invitations/Ann") && ann.Hook("refuse/get_all_friends/Ann"));
    MainMenuLoader::LoadFriends(*ann.link, *ann.hub);
    // Each toast names what could not be loaded and why.
    auto toldRefused = [&](const char* key) {
        const std::string text = Localized(key) + " " + Localized("loc_txt_answer_refused");
        return std::any_of(toasts->messages.begin(), toasts->messages.end(),
                           [&](const KyXMessage& m) { return m.messageString == text; });
    };
    EXPECT_TRUE(ann.Until([&] { return toldRefused("loc_not_notifyarea_friendRequestError"); }));
    EXPECT_TRUE(ann.Until([&] { return toldRefused("loc_not_notifyarea_friendListError"); }));
}

}  // namespace
}  // namespace kyx::test
