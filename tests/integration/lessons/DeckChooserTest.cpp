// The deck chooser before a match, through the stand-in server: the tapped deck is validated by
// the server's deck rules, a refused one is shown as the list of its cards and never reaches the
// room, an accepted one queues and the chooser closes.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "src/menus/DecksSection.h"
#include "src/menus/UIManagerMainMenu.h"
#include "src/services/KyxAlertManager.h"
#include "tests/integration/lessons/LessonFlowFixture.h"
#include "tests/support/LogCapture.h"

namespace kyx::testing {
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

}  // namespace
}  // namespace kyx::testing
