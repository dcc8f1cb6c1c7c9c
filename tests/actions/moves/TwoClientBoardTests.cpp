// Both clients of a match end a run of drags with one board. One engine runs at a time, so the
// clients take turns: each plays its own drags through the loopback relay and then receives
// the other's strings as the server would relay them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match/cards/CardBoardFixture.h"

using card_testing::CardBoard;
using card_testing::Config;

namespace {

struct Cards {
    std::string x, y, z;
};

// The same cards on both clients, each in its own numbering.
Cards Deal(CardBoard& c, bool aliceSide) {
    auto row = [&](int aliceRow) { return aliceSide ? aliceRow : 6 - aliceRow; };
    Cards cards;
    cards.x = c.Deal(row(4), CardColors::green)->cardID;
    cards.y = c.Deal(row(1), CardColors::brown)->cardID;
    cards.z = c.Deal(row(5), CardColors::red)->cardID;
    return cards;
}

CommunityCard* Card(CardBoard& c, const std::string& id) {
    return c.board().GetCommunityCardFromID(id);
}

std::vector<std::string> SentSince(CardBoard& c, size_t from) {
    const auto& sent = c.match.SentStrings();
    return {sent.begin() + static_cast<long>(from), sent.end()};
}

// Alice: her starting card, two movements spent one by one, an ambivalent move.
std::vector<std::string> AliceTurn(CardBoard& a, const Cards& cards) {
    size_t from = a.match.SentStrings().size();
    std::vector<CommunityCard*> neutral = a.board().cardsOnBoard[3];
    CommunityCard* start = neutral.front();
    a.Queue<CommDrag>(neutral);
    a.Tick();
    a.DropAt(start, a.RowCentre(DropRules::StartingRow(start->properties.startingPosition)));
    a.Settle();

    CommunityCard* x = Card(a, cards.x);
    a.Queue<CommDragConsequence>(a.Movable(CardColors::green), 2, false, false, false);
    a.Tick();
    a.DropAt(x, a.RowCentre(3));
    a.Tick();
    a.DropAt(x, a.RowCentre(2));
    a.Settle();

    CommunityCard* y = Card(a, cards.y);
    a.Queue<CommDragConsequence>(std::vector<CommunityCard*>{y}, 1, true, false, false);
    a.Tick();
    a.DropAt(y, a.RowCentre(2));
    a.Settle();
    return SentSince(a, from);
}

// Bob: one card into his outer row, another across the board in one drop.
std::vector<std::string> BobTurn(CardBoard& b, const Cards& cards) {
    size_t from = b.match.SentStrings().size();
    CommunityCard* z = Card(b, cards.z);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{z}, 1, false, false, false);
    b.Tick();
    b.DropAt(z, b.RowCentre(0));
    b.Settle();

    CommunityCard* x = Card(b, cards.x);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{x}, -2, false, true, false);
    b.Tick();
    b.DropAt(x, b.RowCentre(5));  // refused: all in one drop goes two rows
    b.DropAt(x, b.RowCentre(6));
    b.Settle();
    return SentSince(b, from);
}

void Receive(CardBoard& c, const std::vector<std::string>& strings) {
    c.game().turn = 2;
    for (const auto& wire : strings) c.match.relay().FeedOpponent(wire);
    c.Tick();
    ASSERT_TRUE(c.Settle());
}

TEST(TwoClients, BothBoardsAreEqualAfterARunOfDragsAndEchoes) {
    std::vector<std::string> fromAlice;
    {
        CardBoard alice(Config("Alice", "Bob", true));
        Cards cards = Deal(alice, true);
        fromAlice = AliceTurn(alice, cards);
    }
    ASSERT_EQ(fromAlice.size(), 4u);  // the pick, two single movements, the ambivalent move

    std::vector<std::string> fromBob;
    std::string bobsView;
    {
        CardBoard bob(Config("Bob", "Alice", false));
        Cards cards = Deal(bob, false);
        Receive(bob, fromAlice);
        bob.game().turn = 1;
        fromBob = BobTurn(bob, cards);
        bobsView = bob.Snapshot(true);
        EXPECT_EQ(bob.Row(0), std::vector<std::string>{cards.z});
    }
    ASSERT_EQ(fromBob.size(), 2u);

    CardBoard alice(Config("Alice", "Bob", true));
    Cards cards = Deal(alice, true);
    AliceTurn(alice, cards);
    Receive(alice, fromBob);
    EXPECT_EQ(alice.Snapshot(false), bobsView);
    EXPECT_EQ(alice.Row(6), std::vector<std::string>{cards.z});
    EXPECT_EQ(alice.Row(0).back(), cards.x);
}

}  // namespace
