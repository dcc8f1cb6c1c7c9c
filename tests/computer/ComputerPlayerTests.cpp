// The computer player's valuation and search on fixed boards (the computer's rows are 4 to 6).
#include <gtest/gtest.h>

#include <memory>

#include "src/cards/effects/OneRoundCards.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/computer/AIMoveActions.h"
#include "src/computer/AIPlayerNew.h"
#include "tests/support/BoardText.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

using namespace kyx::test;
using Moves = std::vector<std::pair<std::string, int>>;

namespace {

// An empty board of a match against the computer, laid out from board text.
struct ComputerBoard {
    // The level is set on the hub after the match is built and before any search runs. It
    // influences how single moves are rated, so the default of 5 keeps that bonus out of tests
    // that don't ask for it.
    explicit ComputerBoard(const std::string& layout, int localLevel = 5) {
        MatchConfig config = CardBoard::Config("Alice", "Machine", true);
        config.opponent = OpponentKind::Computer;
        config.initialCommunityCardsToDraw = 0;
        match = std::make_unique<CardBoard>(config);
        match->hub().localLevel = localLevel;
        LayOutBoard(match->board(), layout);
    }
    AIPlayerNew& ai() { return *AIPlayerNew::instance; }
    CommunityCard* Card(int n, int copy = 0) {
        return match->board().GetCommunityCardFromID(CardId(n, copy));
    }
    // Keeps the order of the moves, so the tests check not only which card moves how far but also
    // which card is given its part first.
    Moves Named(const std::vector<AIPlayerNew::CardAndMovement>& moves) {
        Moves out;
        for (const auto& m : moves) out.emplace_back(m.card->properties.cardName, m.movement);
        return out;
    }
    std::unique_ptr<CardBoard> match;
};

}  // namespace

TEST(ComputerValuation, ACardIsWorthItsValueWeightedByRowAndNegatedOnThePlayersSide) {
    ComputerBoard b("2: 4");
    // The index is the row. For value 4 the weights are -2, -1.5, -1, 0, 1, 1.5 and 2: rows at
    // equal distance from the neutral row 3 differ just in sign. The row asked about is an
    // argument, so it doesn't matter that the card lies in row 2.
    const float expected[] = {-8, -6, -4, 0, 4, 6, 8};  // security factor 0.5
    for (int row = 0; row < 7; ++row)
        EXPECT_FLOAT_EQ(b.ai().GetValueOfCardAtPosition(b.Card(4), row, true), expected[row]) << row;
    EXPECT_FLOAT_EQ(b.ai().GetValueOfCardAtPosition(b.Card(4), 7, true), 0) << "no such row";
    EXPECT_FLOAT_EQ(b.ai().GetValueOfCardAtPosition(nullptr, 2, true), 0) << "no card";
}

TEST(ComputerValuation, MovementsDivideIntoNonDecreasingPartsInLexicographicOrder) {
    using P = std::vector<std::vector<int>>;
    // Each inner list is one way to share a movement among cards, one part per card. {2, 1} is
    // absent because it has the same parts as {1, 2}. A negative movement gives negative parts,
    // and zero gives no division at all.
    EXPECT_EQ(AIPlayerNew::DivideMovement(3), (P{{1, 1, 1}, {1, 2}, {3}}));
    EXPECT_EQ(AIPlayerNew::DivideMovement(4), (P{{1, 1, 1, 1}, {1, 1, 2}, {1, 3}, {2, 2}, {4}}));
    EXPECT_EQ(AIPlayerNew::DivideMovement(-2), (P{{-1, -1}, {-2}}));
    EXPECT_TRUE(AIPlayerNew::DivideMovement(0).empty());
}

TEST(ComputerValuation, MoveDifferenceValueWalksRowByRow) {
    // Swapping the ends flips the sign, as in 10 for 0 to 6 and -10 for 6 to 0. From row 4 to row
    // 2 a card of 5 goes from +5 to -5, hence -10. A target past row 6 is accepted, and equal ends
    // give 0.
    struct Case {
        int from, to, value, expected;
    } cases[] = {{1, 3, 5, 6}, {4, 2, 5, -10}, {5, 7, 5, 2}, {2, 2, 9, 0}, {0, 6, 3, 10}, {6, 0, 3, -10}};
    for (const Case& c : cases)
        EXPECT_EQ(AIPlayerNew::CalculateMoveDifferenceValue(c.from, c.to, c.value), c.expected)
            << c.from << " to " << c.to;
}

TEST(ComputerSearch, AStrongPlayerMeetsOneLongMoveAndANewPlayerMoreCards) {
    // Cards 3 and 11 share a colour: 3 on the player's row 2, 11 on the computer's row 4.
    {
        // The movement 2 can be {1, 1} or {2}. One long move takes 11 from weight 1 to 2 and gains
        // 11. Split up, 11 gains 5.5 in row 5 and 3 gains 3 by reaching the neutral row, 8.5
        // together, so the long move wins.
        ComputerBoard b("2: 3 | 4: 11", 5);
        float value = 0;
        auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, 2, value, nullptr);
        EXPECT_EQ(b.Named(moves), (Moves{{"Card11", 2}})) << "11 to the allies row is worth 11";
        EXPECT_FLOAT_EQ(value, 11);
    }
    {
        ComputerBoard b("2: 3 | 4: 11", 0);  // every single move gains 40 against level 0
        float value = 0;
        auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, 2, value, nullptr);
        EXPECT_EQ(b.Named(moves), (Moves{{"Card11", 1}, {"Card3", 1}}))
            << "parts are given greedily in order";
        // The split gains 8.5 plus 40 for each of its two moves, 88.5 in all. The single long move
        // would gain 11 + 40 = 51, so here the bonus reverses the choice.
        EXPECT_FLOAT_EQ(value, 3 + 5.5f + 80);
    }
}

TEST(ComputerSearch, AMovePastTheEdgeIsTakenOnlyByTheLastCardLeft) {
    {
        // Three rows up from row 5 would be row 8, and no second card can take a part. The move is
        // still returned with the full movement of 3; stopping at row 6 is left to its execution.
        ComputerBoard b("5: 3");
        float value = 0;
        auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, 3, value, nullptr);
        EXPECT_EQ(b.Named(moves), (Moves{{"Card3", 3}})) << "the one card goes to row 6";
    }
    {
        // Two rows up from row 5 would pass row 6, and another card of the colour is still there
        // to share the movement, so it's split.
        ComputerBoard b("5: 3 11");
        float value = 0;
        auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, 2, value, nullptr);
        EXPECT_EQ(b.Named(moves), (Moves{{"Card11", 1}, {"Card3", 1}})) << "one row each";
    }
}

TEST(ComputerSearch, FrozenProtectedAlliedAndStartingCardsNeverMove) {
    // Each card of the colour is barred for a different reason: 3.1 lies in allied row 0, 11 is
    // frozen (!f), 3 is protected (!p), and 11.1 is passed as the starting card. If a move comes
    // back, its card tells which rule broke.
    ComputerBoard b("0: 3.1 | 1: 11!f | 2: 3!p | 4: 11.1");
    CommunityCard* starting = b.Card(11, 1);
    float value = 0;
    auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, 1, value, starting);
    EXPECT_TRUE(moves.empty());
    EXPECT_FLOAT_EQ(value, 0);
}

TEST(ComputerSearch, ANegativeMovementGoesTowardsThePlayersSide) {
    ComputerBoard b("4: 3");
    float value = 0;
    // The one possible move loses 3 and is returned all the same: the search picks the best way to
    // spend a movement and doesn't decline it because it costs.
    auto moves = b.ai().GetBestMovementsOfColor(b.Card(3)->properties.cardColor, -1, value, nullptr);
    EXPECT_EQ(b.Named(moves), (Moves{{"Card3", -1}}));
    EXPECT_FLOAT_EQ(value, 0 - 3) << "row 4 to the neutral row loses its worth";
}

TEST(ComputerSearch, TheStartingCardIsTheBestNeutralCardWithItsMovements) {
    // Card 4 lands on the computer's row 4 (recruits) and moves card 12 (its colour) to row 6;
    // card 12 itself is the highest but would leave nothing of its colour to move.
    float value = 0;
    {
        ComputerBoard b("3: 12 4 | 5: 12.1");
        CommunityCard* chosen = b.ai().GetBestStartingCard(value);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->properties.cardName, "Card12") << "12 on its row outweighs 4 and one move";
    }
    ComputerBoard frozen("3: 12!f 4!p");
    EXPECT_EQ(frozen.ai().GetBestStartingCard(value), nullptr);
    // The value stays at the search's starting mark when no neutral card may be chosen, so a
    // caller must look at the pointer before using the number.
    EXPECT_FLOAT_EQ(value, -10000);
}

TEST(ComputerSearch, EmptyHandAndEmptyAfterlifeGiveNothing) {
    ComputerBoard b("");
    b.match->board().afterlifeCards.clear();  // the leader draw's cards
    // Starts at 1, which is neither expected result, so each check proves that the search wrote
    // the value. The two searches report nothing found differently: -10000 for the hand, 0 for the
    // afterlife.
    float value = 1;
    EXPECT_EQ(b.ai().GetBestFactionInHand(value), nullptr);
    EXPECT_FLOAT_EQ(value, -10000);
    EXPECT_EQ(AIPlayerNew::GetBestAfterlifeCard(value), nullptr);
    EXPECT_FLOAT_EQ(value, 0);
}

// The computer's moves and its starting card's placement are noted on the player's table card
// that collects them, except a move that ends in row 0 or 6.
TEST(ComputerMoves, AreNotedOnThePlayersOpponentMovesCardUnlessTheyEndInRowZeroOrSix) {
    ComputerBoard b("3: 3 | 4: 11 | 5: 12 13");
    FactionCardData data;
    data.cardID = "01-1-025";
    data.className = "OpponentMovesRoundEffect";
    data.kind = FactionCardKind::roundEffect;
    auto* card = dynamic_cast<OpponentMovesRoundEffect*>(b.match->factions().MakeCard(data));
    ASSERT_NE(card, nullptr);
    // The card is put straight onto the player's table, without being played, before the moves are
    // queued, so it's there to see each of them.
    b.match->roundEffects().roundEffects1.push_back(card);
    b.match->Queue<AINewCommMove>(b.Card(11), 0, 1);   // to row 5
    b.match->Queue<AINewCommMove>(b.Card(12), 0, 1);   // to row 6
    b.match->Queue<AutoMoveCardToRow>(CardId(3), 4);   // a starting card of the recruits
    b.match->Queue<AutoMoveCardToRow>(CardId(13), 6);  // one of the allies
    // The four moves are only queued so far. They must have run before cardsMoved is read.
    ASSERT_TRUE(b.match->Settle());
    // Each kind of move gives one noted and one unnoted card: 11 ends in row 5 and 3 in row 4,
    // while 12 and 13 end in row 6. The list follows the order in which the moves were queued.
    EXPECT_EQ(card->cardsMoved, (std::vector<CommunityCard*>{b.Card(11), b.Card(3)}));
}
