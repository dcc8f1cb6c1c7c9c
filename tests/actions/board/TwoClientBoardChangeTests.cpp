// Two clients against one relay: each board-changing move is made by one side's pending card and
// relayed to both; after every move both boards must be the same, card for card, from each side.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/actions/board/BoardChangeFixture.h"
#include "tests/support/TwoClientMatch.h"

using kyx::test::MatchConfig;
using kyx::test::TwoClientMatch;
using Client = kyx::test::MatchClient;

namespace {

// Holds a host and a guest that play one match through TwoClientMatch. Each client has its own
// CommunityCard objects, so a card is passed between them by id and looked up again on the side
// that needs it.
class TwoClients : public ::testing::Test {
  protected:
    TwoClients() : pair(Config()) {
        pair.StartMatch();
        for (Client* c : {&pair.host(), &pair.guest()})
            pair.With(*c, [&] {
                c->board().FillCommunityDeck();
                c->game().round = 1;
                // Turns are numbered from each client's own side, so 1 on the host and 2 on the
                // guest both mean that the host is playing.
                c->game().turn = c->game().prevTurn = c == &pair.host() ? 1 : 2;
                auto* card = kyx::GameObject::Create("Script", &c->matchObject())
                                 ->AddComponent<kyx::test::ScriptCard>();
                card->owner = "Alice";
                card->cardID = "01-1-001";
                // The script card goes to the front because Script() takes the first pending card
                // and casts it without a check.
                c->factions().pendingFactionCards.insert(c->factions().pendingFactionCards.begin(), card);
            });
    }
    // Static, because the constructor calls it to build pair before any member exists.
    static MatchConfig Config() {
        MatchConfig c;
        c.localName = "Alice";
        c.opponentName = "Bob";
        c.seed = 11;
        c.steps = kyx::test::MatchStepsKind::None;
        return c;
    }
    kyx::test::ScriptCard* Script(Client& c) {
        return static_cast<kyx::test::ScriptCard*>(c.factions().pendingFactionCards.front());
    }
    // Draws the deck card into the host's row on both sides.
    void DealBoth(const std::string& id, int hostRow) {
        // Row 7 is the plateau and keeps its number on both sides. The other rows are mirrored for
        // the guest as 6 - hostRow: host row 1 is guest row 5, 2 is 4, and 3 stays 3.
        pair.With(pair.host(), [&] { pair.host().board().DrawCommunity(hostRow == 7, hostRow, id, true); });
        pair.With(pair.guest(), [&] {
            pair.guest().board().DrawCommunity(hostRow == 7, hostRow == 7 ? 7 : 6 - hostRow, id, true);
        });
    }
    // Looks through the deck, the rows, the plateau and the afterlife in that order, so a card is
    // found wherever earlier moves have put it. Gives nullptr if the client holds no card with
    // that id.
    CommunityCard* On(Client& c, const std::string& id) {
        for (CommunityCard* card : c.board().deckCards)
            if (card->cardID == id) return card;
        for (auto& row : c.board().cardsOnBoard)
            for (CommunityCard* card : row)
                if (card->cardID == id) return card;
        for (CommunityCard* card : c.board().plateauCards)
            if (card->cardID == id) return card;
        for (CommunityCard* card : c.board().afterlifeCards)
            if (card->cardID == id) return card;
        return nullptr;
    }
    // One side queues the request made by make (with that side active), then both run until
    // every list is empty and nothing is on its way.
    void Play(Client& side, const std::function<ActionPtr()>& make) {
        // make runs inside With, so the request is built while its own side is active and with
        // that side's card pointers.
        pair.With(side, [&] { Script(side)->actions.push_back(make()); });
        // The inboxes count too: a list can be empty while a string that will fill it is still
        // waiting. The limit of 3000 turns a request that never leaves into a failure instead of
        // an endless run.
        bool settled = pair.RunUntil(
            [&] {
                return Script(pair.host())->actions.empty() && Script(pair.guest())->actions.empty() &&
                       pair.host().inbox.empty() && pair.guest().inbox.empty();
            },
            3000);
        // A failed ASSERT here leaves only Play and not the test, so moves is then not raised and
        // the final count falls short of 18.
        ASSERT_TRUE(settled);
        ASSERT_TRUE(pair.Agree());
        ++moves;
    }
    std::string Deck(int i) { return pair.host().board().deckCards[static_cast<size_t>(i)]->cardID; }

    TwoClientMatch pair;
    int moves = 0;
};

TEST_F(TwoClients, AgreeAfterEveryBoardChangingMove) {
    std::vector<std::string> ids;
    // The ids are collected before the first deal, because Deck(i) reads the host's current deck
    // and dealing takes cards out of it.
    for (int i = 0; i < 10; ++i) ids.push_back(Deck(i));
    const int rows[] = {1, 2, 4, 5, 3, 1, 5, 2, 4, 3};
    for (int i = 0; i < 10; ++i) DealBoth(ids[static_cast<size_t>(i)], rows[i]);
    ASSERT_TRUE(pair.Agree());
    Client& A = pair.host();
    Client& B = pair.guest();
    // Looks the card up at the time of the call, so a request made late in the list sees where the
    // earlier moves left it.
    auto card = [&](Client& c, int i) { return On(c, ids[static_cast<size_t>(i)]); };

    Play(A, [&] { return std::make_shared<CommFreezeRequest>(card(A, 2), Script(A)); });
    Play(B, [&] { return std::make_shared<CommValueChangeRequest>(card(B, 0), nullptr, 9); });
    Play(A, [&] { return std::make_shared<CommValueAddRequest>(card(A, 1), Script(A), -2); });
    Play(B, [&] { return std::make_shared<CommProtectRequest>(card(B, 3), nullptr); });
    Play(A, [&] { return std::make_shared<ChangeColorRequest>(CardColors::orange, card(A, 4), nullptr); });
    Play(B, [&] {
        return std::make_shared<AddPointsToListRequest>(std::vector<CommunityCard*>{card(B, 5), card(B, 6)},
                                                        3, nullptr);
    });
    Play(A, [&] {
        return std::make_shared<ChangeValuesToListRequest>(std::vector<CommunityCard*>{card(A, 7)}, 1,
                                                           nullptr);
    });
    Play(A, [&] { return std::make_shared<CardKillRequest>(ids[2], KillMode::Cobalt); });
    Play(B, [&] { return std::make_shared<CardKillRequest>(ids[5], KillMode::Chained); });
    // Card 2 was killed two moves before, which is what there is to revive. Bob's row 1 is row 5
    // on the host's board, the position checked at the end.
    Play(B, [&] { return std::make_shared<CardReviveRequest>(card(B, 2), 1); });
    Play(A, [&] {
        return std::make_shared<CardShuffleRequest>(std::vector<std::string>{ids[0], ids[1], ids[3]}, 2);
    });
    Play(B, [&] {
        return std::make_shared<EvenDealShuffleRequest>(
            std::vector<CommunityCard*>{card(B, 4), card(B, 6), card(B, 7), card(B, 8)}, 1, 5);
    });
    Play(A, [&] { return std::make_shared<SwapCommCardsRequest>(card(A, 9), card(A, 0)); });
    // Card 5 was killed by the chained kill above, so card 1 changes places with it in the
    // afterlife.
    Play(B, [&] { return std::make_shared<SwapWithAfterlifeRequest>(card(B, 1), card(B, 5)); });
    Play(A, [&] { return std::make_shared<DupeCommCardRequest>(card(A, 3), 7); });
    Play(B, [&] { return std::make_shared<DupeCommCardRequest>(card(B, 9), 0); });
    Play(A, [&] { return std::make_shared<CardKillRequest>(ids[9], KillMode::DarkScar); });
    Play(B, [&] { return std::make_shared<CardKillRequest>(ids[4], KillMode::Azrael); });
    EXPECT_EQ(moves, 18);

    // The moves did what they say: the revived card is back on Bob's row 1, the duplicates exist.
    EXPECT_EQ(A.board().FindCurrentPosition(card(A, 2)), 5);
    // This is the duplicate that the host made with target 7.
    EXPECT_EQ(A.board().plateauCards.size(), 1u);
    // Cards 2, 5, 9 and 4 were killed, 2 was revived and 5 was swapped for 1, which leaves at
    // least 1, 4 and 9.
    EXPECT_GE(A.board().afterlifeCards.size(), 3u);
}

}  // namespace
