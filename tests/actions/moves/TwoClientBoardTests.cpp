// Both clients of a match agree after every drag of a run of picks and movements by both
// players: the sender applies its drop at once, the other client when the relayed string arrives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/support/TestCards.h"
#include "tests/support/TwoClientMatch.h"

using kyx::test::CardId;
using kyx::test::MatchClient;
using kyx::test::TwoClientMatch;

namespace {

// The real start of a match with the host leading, then no turn graph: the test queues the drags.
kyx::test::MatchConfig NoGraphs() {
    kyx::test::MatchConfig config = kyx::test::WholeMatchConfig();
    config.turnGraphs = false;
    config.communityDeck = kyx::test::HostLeadsDeck();
    return config;
}

class TwoClients : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(match.RunUntil(kyx::test::MatchStep::FirstTurn));
        ASSERT_TRUE(match.Settle());
        ASSERT_TRUE(match.AssertAgree("after the start"));
        ASSERT_EQ(alice.game().turn, 1) << "the host won the leader draw and starts";
        // Green, brown and red cards on both clients, from Alice's view.
        match.SetBoard("4: 12.1 | 1: 11.1 | 5: 13.1");
        ASSERT_TRUE(match.AssertAgree("after the deal"));
    }

    CommunityCard* Card(MatchClient& c, const std::string& id) {
        return c.board().GetCommunityCardFromID(id);
    }
    // A drag step of the player of c, started.
    template <class A, class... Args>
    void Offer(MatchClient& c, Args&&... args) {
        match.Queue(c, std::make_shared<A>(std::forward<Args>(args)...));
        match.Tick();
    }
    void Moved(const std::string& what) {
        ASSERT_TRUE(match.Settle()) << what;
        ASSERT_TRUE(match.AssertAgree("after " + what));
    }

    TwoClientMatch match{NoGraphs()};
    MatchClient& alice = match.host();
    MatchClient& bob = match.guest();
};

TEST_F(TwoClients, AgreeAfterEveryDragAndEcho) {
    const std::string x = CardId(12, 1), y = CardId(11, 1), z = CardId(13, 1);
    const size_t aliceSent = alice.hub.sent.size(), bobSent = bob.hub.sent.size();

    // Alice: her starting card, two movements spent one by one, an ambivalent move.
    std::vector<CommunityCard*> neutral = alice.board().cardsOnBoard[3];
    CommunityCard* start = neutral.front();
    Offer<CommDrag>(alice, neutral);
    match.Drop(alice, start->cardID, DropRules::StartingRow(start->properties.startingPosition));
    Moved("the starting card");

    Offer<CommDragConsequence>(alice, alice.board().GetCardsFromColor(CardColors::green, nullptr), 2, false,
                               false, false);
    match.Drop(alice, x, 3);
    Moved("the first movement");
    match.Drop(alice, x, 2);
    Moved("the second movement");

    Offer<CommDragConsequence>(alice, std::vector<CommunityCard*>{Card(alice, y)}, 1, true, false, false);
    match.Drop(alice, y, 2);
    Moved("the ambivalent move");
    EXPECT_EQ(alice.hub.sent.size() - aliceSent, 4u);  // the pick, two single movements, the ambivalent move

    // Bob: one card into his outer row, another across the board in one drop.
    alice.game().turn = 2;
    bob.game().turn = 1;
    Offer<CommDragConsequence>(bob, std::vector<CommunityCard*>{Card(bob, z)}, 1, false, false, false);
    match.Drop(bob, z, 0);
    Moved("Bob's move to his outer row");

    Offer<CommDragConsequence>(bob, std::vector<CommunityCard*>{Card(bob, x)}, -2, false, true, false);
    match.Drop(bob, x, 5);  // refused: all in one drop goes two rows
    match.Drop(bob, x, 6);
    Moved("Bob's move across the board");
    EXPECT_EQ(bob.hub.sent.size() - bobSent, 2u);
    EXPECT_EQ(Card(alice, z), alice.board().cardsOnBoard[6].front());
    EXPECT_EQ(Card(alice, x), alice.board().cardsOnBoard[0].back());
}

}  // namespace

// The check sees each thing a player sees: a difference in any of them is a disagreement.
TEST(TwoClientAgreement, SeesEveryDifference) {
    struct Case {
        const char* what;
        std::function<void(CardManager&)> change;
    };
    const std::vector<Case> cases = {
        {"a value", [](CardManager& b) { b.cardsOnBoard[5].front()->properties.value += 1; }},
        {"a colour",
         [](CardManager& b) { b.cardsOnBoard[5].front()->properties.cardColor = CardColors::purple; }},
        {"a status",
         [](CardManager& b) { b.cardsOnBoard[5].front()->statusManager.Add<FrozenStatus>(nullptr); }},
        {"the order in a row",
         [](CardManager& b) { std::swap(b.cardsOnBoard[3].front(), b.cardsOnBoard[3].back()); }},
        {"the deck", [](CardManager& b) { b.deckCards.pop_back(); }},
        {"the afterlife", [](CardManager& b) { b.afterlifeCards.push_back(b.deckCards.back()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoClientMatch fresh{NoGraphs()};
        ASSERT_TRUE(fresh.RunUntil(kyx::test::MatchStep::FirstTurn));
        ASSERT_TRUE(fresh.Settle());
        fresh.SetBoard("1: 11.1 | 3: 12.1");  // the guest holds 11.1 in its row 5
        ASSERT_TRUE(fresh.Agree());
        fresh.With(fresh.guest(), [&] { c.change(fresh.guest().board()); });
        EXPECT_FALSE(fresh.Agree());
    }
}
