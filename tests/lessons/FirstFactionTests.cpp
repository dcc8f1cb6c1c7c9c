// The first faction choice: the balance stays the server's, and a short starter deck is refused.
#include "engine/core/Engine.h"
#include "src/lessons/TutorialWindow.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/KyxDefaultAlert.h"
#include "tests/account/AccountTestSupport.h"

namespace kyx::test {
namespace {

using FirstFaction = HubTest;

TEST_F(FirstFaction, OpeningTheScreenAgainAndAgainLeavesTheBalanceAsTheServerSentIt) {
    PlayerData& hub = MakeHub();
    hub.hasCompletedAdvancedTutorial = true;
    hub.localPlayer.common_currency = 100;
    auto* window = GameObject::Create("TutorialWindow")->AddComponent<TutorialWindow>();
    // Three rounds make a change applied on each opening add up, so even a small one shows against
    // the exact 100.
    for (int i = 0; i < 3; ++i) {
        window->OpenFactionSelect();
        window->CloseFationSelect();
    }
    EXPECT_EQ(hub.localPlayer.common_currency, 100);
}

TEST_F(FirstFaction, AStarterDeckShorterThanAFirstDeckIsRefusedAndAFullOneTaken) {
    PlayerData& hub = MakeHub();
    auto* window = GameObject::Create("TutorialWindow")->AddComponent<TutorialWindow>();
    std::vector<std::string> ids;
    for (int i = 0; i < 25; ++i) ids.push_back("01-1-" + std::to_string(100 + i));
    // Twelve ids go into slot 1, the one "razorcorp" reads. The refusal must leave no trace: no
    // first deck, no chosen faction and no alert, so the second attempt below starts from the same
    // state.
    window->starterDecks[1].assign(ids.begin(), ids.begin() + 12);
    window->SelectStartingFaction("razorcorp");
    EXPECT_TRUE(hub.localPlayer.first_deck.empty());
    EXPECT_TRUE(window->factionSelected.empty());
    EXPECT_EQ(GameObject::Find("ConfirmDeckAlert"), nullptr) << "no deck to confirm";

    window->starterDecks[1] = ids;
    window->SelectStartingFaction("razorcorp");
    EXPECT_EQ(window->factionSelected, "razorcorp");
    // Of the 25 ids, "01-1-100" to "01-1-124", the first deck takes the first 20, up to
    // "01-1-119", while the alert lists all 25.
    EXPECT_EQ(hub.localPlayer.first_deck, std::vector<std::string>(ids.begin(), ids.begin() + 20));
    GameObject* deck = GameObject::Find("ConfirmDeckAlert");
    // This has to be an ASSERT, since the next line reads a component through the pointer.
    ASSERT_TRUE(deck) << "the deck to confirm, shown as its cards";
    EXPECT_EQ(deck->GetComponent<CardListShow>()->cardIds, ids);
}

}  // namespace
}  // namespace kyx::test
