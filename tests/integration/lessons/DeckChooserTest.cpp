// The deck chooser before a match, through the stand-in server: the tapped deck is validated by
// the server's deck rules, a refused one is shown as the list of its cards and never reaches the
// room, an accepted one queues and the chooser closes.
#include <gtest/gtest.h>

#include "engine/core/Strings.h"
#include "engine/ui/Selectable.h"
#include "src/menus/CommunityCardsSection.h"
#include "src/menus/DecksSection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/lessons/LessonFlowFixture.h"
#include "tests/support/LogCapture.h"

namespace kyx::test {
namespace {

class DeckChooser : public LessonFlow {
  protected:
    bool PastLessons() const override { return true; }

    // The play section's casual button, then a tap on the first deck tile.
    void TapTheFirstDeckForACasualMatch() {
        engine.FindObjectOfType<UIManagerMainMenu>()->ChangeState(-1);
        engine.RunFrames(1);
        GameObject::Find("CasualButton")->GetComponent<Button>()->Press();
        ASSERT_TRUE(Until([&] { return GameObject::Find("DeckObj") != nullptr; }));
        GameObject::Find("DeckObj")->GetComponent<Button>()->Press();
    }
};

TEST_F(DeckChooser, ARefusedDeckShowsItsCardsAndNeverReachesTheRoomAnAcceptedOneQueues) {
    ChooseGuestName();
    ASSERT_TRUE(Until([&] { return InMenu() && hub->hasLoadedDecks && !hub->KyxDecks.empty(); }));
    const std::vector<std::string> starter = hub->KyxDecks[0].factionCardsID;
    ASSERT_EQ(starter.size(), 20u);
    // Complete decks in the client's eyes: one action card the account does not own; one
    // legendary card only the computer plays.
    const struct {
        const char* name;
        const char* out;
        const char* in;
    } refused[] = {{"not owned", "02-1-019", "02-1-001"}, {"computer only", "02-3-002", "02-3-005"}};
    for (const auto& c : refused) {
        std::vector<std::string> deck = starter;
        std::replace(deck.begin(), deck.end(), std::string(c.out), std::string(c.in));
        hub->KyxDecks[0].factionCardsID = deck;
        ASSERT_TRUE(hub->KyxDecks[0].CheckIfHasEnoughCards()) << c.name;
        emitted.clear();
        TapTheFirstDeckForACasualMatch();
        ASSERT_TRUE(Until([&] { return Dialog("Error") != nullptr; })) << c.name;
        EXPECT_NE(Dialog("Error")->DescriptionShown().find(hub->GetFactionCardFromID(c.in)->cardName),
                  std::string::npos)
            << c.name << ": " << Dialog("Error")->DescriptionShown();
        EXPECT_TRUE(RoomRequests().empty()) << c.name;
        EXPECT_TRUE(DeckSelector::instance->gameObject().activeSelf()) << "the chooser stays open";
        ASSERT_TRUE(Confirm("Error"));
        DeckSelector::instance->CancelDeckSelector();
        engine.RunFrames(30);
    }

    hub->KyxDecks[0].factionCardsID = starter;
    emitted.clear();
    test::LogCapture log;
    const std::string ignored = "tap ignored";
    TapTheFirstDeckForACasualMatch();
    // An impatient second tap while the server validates, a third while the room request waits
    // for a room: neither sends anything.
    GameObject* tile = GameObject::Find("DeckObj");
    tile->GetComponent<Button>()->Press();
    EXPECT_EQ(log.CountContaining(ignored), 1u) << "the tap during the validation";
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); }));
    // The closing chooser takes no more clicks; the tile itself refuses too (a chooser opened
    // again while queued).
    tile->GetComponent<DeckObj>()->ButtonDown();
    EXPECT_EQ(log.CountContaining(ignored), 2u) << "the tap while the room request waits";
    EXPECT_EQ(RoomRequests(),
              (std::vector<std::pair<std::string, std::string>>{{Joined(starter), "casual"}}));
    EXPECT_EQ(Dialog("Error"), nullptr);
    ASSERT_TRUE(Until([&] { return !DeckSelector::instance->gameObject().activeSelf(); }))
        << "the chooser closes";
    EXPECT_EQ(engine.FindObjectOfType<UIManagerMainMenu>()->state, 0);
    EXPECT_EQ(RoomRequests().size(), 1u);
}

TEST_F(DeckChooser, AFailedDeletionReloadsTheDecksSoTheDeckTheServerKeptShowsAgain) {
    ChooseGuestName();
    ASSERT_TRUE(Until([&] { return InMenu() && hub->hasLoadedDecks && !hub->KyxDecks.empty(); }));
    const std::vector<KyxDeck> before = hub->KyxDecks;
    // An id the server holds no deck under: it refuses the deletion.
    hub->KyxDecks[0].ID = before[0].ID + 1000;
    hub->DeleteDeckConfirmation(hub->KyxDecks[0].ID, nullptr);
    EXPECT_EQ(hub->KyxDecks.size(), before.size() - 1) << "the deck leaves the list at once";
    ASSERT_TRUE(Until([&] { return !hub->isGettingDecks && hub->KyxDecks.size() == before.size(); }));
    EXPECT_EQ(hub->KyxDecks[0].ID, before[0].ID);
    EXPECT_EQ(hub->KyxDecks[0].factionCardsID, before[0].factionCardsID);
}

// The community cards through the server: a skin bought with credits is charged by the server, an
// equipped one is the server's equipped skin and the tile's look, the default skin is equipped
// by its card, too few credits send nothing, and the room request carries the equipped skins.
TEST_F(DeckChooser, ASkinBoughtAndEquippedIsTheServersAndTravelsWithTheRoomRequest) {
    ChooseGuestName();
    const std::string card = "00-0-001";
    auto skinsOf = [&]() -> auto& {
        return hub->GetCommunityCardValuesFromID(card)->skins;
    };
    ASSERT_TRUE(Until([&] {
        return InMenu() && hub->hasLoadedDecks && skinsOf() && skinsOf()->size() == 3 &&
               (*skinsOf())[0].selected;
    })) << "the skins and the equipped default one";
    auto seed = WebRequest::PostRaw(server->apiBase() + "test/seed/currency/Gus", R"({"credits": 250})",
                                    "application/json");
    seed->Send();
    ASSERT_TRUE(Until([&] { return seed->isDone(); }) && seed->succeeded());
    hub->localPlayer.common_currency = 250;  // the client's count of the server's change
    auto serverList = [&](const std::string& path) {
        auto r = WebRequest::Get(link->databaseURL + path + "/Gus");
        r->Send();
        std::vector<std::string> codes;
        if (!Until([&] { return r->isDone(); }) || !r->succeeded()) return codes;
        for (const auto& row : Json::parse(r->text(), nullptr, false))
            if (row.value("card_code", "") == card) codes.push_back(row.value("skin_code", ""));
        return codes;
    };

    auto* menu = engine.FindObjectOfType<UIManagerMainMenu>();
    menu->ChangeState(1);
    engine.RunFrames(1);
    GameObject::Find("CollectionTab1")->GetComponent<Button>()->Press();
    CommunityCardsSection* section = nullptr;
    ASSERT_TRUE(Until([&] {
        section = engine.FindObjectOfType<CommunityCardsSection>();
        return section && !section->allCommunityCards.empty();
    }));
    CommunityCollectionCard* tile = section->allCommunityCards[0];
    ASSERT_EQ(tile->communityCardValues->cardID, card);
    EXPECT_EQ(tile->skinsCount->text, "1/3");
    const std::string plain = tile->cardName->text;
    tile->gameObject().GetComponent<Button>()->Press();
    auto* details = section->CardDetailsObj->GetComponent<CommCardDetails>();
    ASSERT_TRUE(section->CardDetailsObj->activeInHierarchy());

    // Bought: the server charges the exact price; the tile counts it.
    details->_skinsObj[1]->SelectThisSkin();
    GameObject::Find("BuySkinButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(Confirm(Localized("loc_but_home_confirm")));
    ASSERT_TRUE(Until([&] { return !details->Requesting(); }));
    EXPECT_EQ(hub->localPlayer.common_currency, 0);
    EXPECT_EQ(ServerRecord().value("common_currency", -1), 0);
    EXPECT_EQ(serverList("unlocked_user_skins"), (std::vector<std::string>{card + "-1"}));
    EXPECT_EQ(tile->skinsCount->text, "2/3");
    EXPECT_EQ(details->selectedSkin, card + "-1") << "the bought skin stays the viewed one";

    // Equipped: the server's equipped skin, the tile's name; the default one again, by its card.
    GameObject::Find("EquipSkinButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(Until([&] { return !details->Requesting(); }));
    EXPECT_EQ(serverList("active_user_skins"), (std::vector<std::string>{card + "-1"}));
    EXPECT_EQ(tile->cardName->text, (*skinsOf())[1].cardName);
    EXPECT_EQ(std::count_if(skinsOf()->begin(), skinsOf()->end(), [](auto& s) { return s.selected; }), 1);
    details->_skinsObj[0]->EquipThisSkin();
    ASSERT_TRUE(Until([&] { return !details->Requesting(); }));
    EXPECT_EQ(serverList("active_user_skins"), (std::vector<std::string>{card + "-0"}));
    EXPECT_EQ(tile->cardName->text, plain);
    details->_skinsObj[1]->EquipThisSkin();
    ASSERT_TRUE(Until([&] { return !details->Requesting(); }));

    // The "EPIC" skin with no credits left: the error, and nothing reaches the server.
    details->_skinsObj[2]->SelectThisSkin();
    details->PreBuySkin();
    ASSERT_TRUE(Confirm(Localized("loc_but_home_confirm")));
    EXPECT_FALSE(details->Requesting());
    ASSERT_NE(Dialog(Localized("loc_tit_store_error")), nullptr);
    EXPECT_EQ(Dialog(Localized("loc_tit_store_error"))->DescriptionShown(),
              Localized("loc_but_comcards_errorskin1"));
    ASSERT_TRUE(Confirm(Localized("loc_tit_store_error")));
    EXPECT_EQ(serverList("unlocked_user_skins"), (std::vector<std::string>{card + "-1"}));
    section->CardDetailsObj->SetActive(false);

    // The chooser collects the equipped skin of every card; the room request carries them.
    emitted.clear();
    TapTheFirstDeckForACasualMatch();
    ASSERT_TRUE(Until([&] { return !RoomRequests().empty(); }));
    std::vector<std::string> expected;
    for (const CommunityCardValues& c : hub->communityCards)
        expected.push_back(c.cardID == card ? card + "-1" : c.cardID + "-0");
    EXPECT_EQ(hub->localPlayer.communitySkins, expected);
    std::string sent;
    for (auto& e : emitted)
        if (e.event == "player requestRoom") sent = e.args[0].value("communitySkins", "");
    EXPECT_EQ(sent, JoinList(expected, '/'));
}

}  // namespace
}  // namespace kyx::test
