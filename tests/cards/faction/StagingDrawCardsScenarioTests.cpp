// Scenarios of the staging-area draw cards. The tests put the cards they want drawn on top of the
// community deck on both clients; the drawn cards wait face up in the staging area (place 7)
// until the host's player drops them. Default catalogue card n is worth n; its colour runs blue,
// black, brown, green, red, orange, gray, purple from card 1 (and again from 9), and its home
// rows are the recruits rows for n = 1, 4, 7, ..., the loyalists rows for 2, 5, 8, ... and the
// allies rows for 3, 6, 9, ...
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardManager.h"
#include "tests/support/MatchClient.h"
#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;
using Scenario = kyx::test::GameCardScenario;

// Card 5.1 is red and 15.1 is gray, as 15 - 8 = 7, so the search passes over the top card. The two
// blocks then differ in the worth of the card found: 15 ends the play, 5 lets it go on.
TEST(Acquisition, TheFirstGrayDeckCardComesIntoRowOneAndASmallOneGoesOn) {
    {
        Scenario s("02-2-002");
        s.DrawNext({"5.1", "15.1"});
        s.Play();
        ASSERT_TRUE(s.Ends()) << "worth 15: nothing after the first draw";
        EXPECT_EQ(s.At(1), (Cards{"15.1"})) << "the first gray card, not the top one";
    }
    Scenario s("02-2-002");
    s.DrawNext({"7.1", "9.1"});
    // Card 7.1 is gray already; the reshape matters for its value, which drops from 7 to 5 so that
    // it counts as small.
    s.Reshape("7.1", 5, CardColors::gray);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"7.1"}));
    EXPECT_EQ(s.TargetRows(), (Rows{0, 6}));
    s.Drop("7.1", 6);
    // The follow-up is simply the next deck card, blue 9.1, and unlike the gray one it waits in
    // the staging area.
    EXPECT_EQ(s.At(7), (Cards{"9.1"}));
    EXPECT_EQ(s.TargetRows(), (Rows{2, 4}));
    s.Drop("9.1", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(6), "7.1"));
}

// The two cases sit on either side of the limit: a card worth 5 brings another, one worth 6 does
// not. They also have different homes: 5 is a loyalist with rows 1 and 5, 6 an ally with rows 0
// and 6.
TEST(AnonymousAlly, TheTopCardGoesToItsHomeRowAndASmallOneBringsTheNext) {
    struct Case {
        const char* top;
        Rows homeRows;
        bool second;
    } cases[] = {{"5.1", {1, 5}, true}, {"6.1", {0, 6}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        Scenario s("01-1-009");
        s.DrawNext({c.top, "10.1"});
        s.Play();
        EXPECT_EQ(s.Offered(), (Cards{c.top}));
        EXPECT_EQ(s.TargetRows(), c.homeRows);
        s.Drop(c.top, c.homeRows.back());
        if (c.second) {
            EXPECT_EQ(s.Offered(), (Cards{"10.1"}));
            // The second card follows its own home rows, not those of the first: 10 is a recruit,
            // hence rows 2 and 4.
            EXPECT_EQ(s.TargetRows(), (Rows{2, 4}));
            s.Drop("10.1", 4);
        }
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawToPlateau"), c.second ? 2u : 1u);
    }
}

// Only the colour of the top card differs in effect: 13 is red and ends the play after one drop,
// while 9 is blue and brings two more.
TEST(Mobilize, ABlueTopCardBringsTwoMoreForTheAlliesRows) {
    struct Case {
        const char* top;
        size_t cards;
    } cases[] = {{"13.1", 1}, {"9.1", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        Scenario s("01-1-023");
        s.DrawNext({c.top, "10.1", "11.1"});
        s.Play();
        EXPECT_EQ(s.TargetRows(), (Rows{1, 5}));
        s.Drop(c.top, 5);
        if (c.cards == 3) {
            EXPECT_EQ(s.Offered(), (Cards{"10.1", "11.1"})) << "both wait together";
            EXPECT_EQ(s.TargetRows(), (Rows{0, 6}));
            // The later card is dropped first, which shows that waiting cards need not be placed
            // in the order they were drawn.
            s.Drop("11.1", 0);
            s.Drop("10.1", 6);
        }
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawToPlateau"), c.cards);
    }
}

// Row 2 closes after its second card, so the last two can only go across. The row keeps the order
// of the drops, not of the draws: 11.1 before 9.1.
TEST(EpicFlood, FourCardsAtMostTwoToEachSide) {
    Scenario s("04-4-010");
    s.DrawNext({"9.1", "10.1", "11.1", "12.1"});
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"9.1", "10.1", "11.1", "12.1"}));
    EXPECT_EQ(s.TargetRows(), (Rows{2, 4}));
    s.Drop("11.1", 2);
    s.Drop("9.1", 2);
    EXPECT_EQ(s.TargetRows(), (Rows{4})) << "two on the own side";
    s.Drop("12.1", 4);
    s.Drop("10.1", 4);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"11.1", "9.1"}));
}

TEST(EpicFlood, ALookAheadPastTheEndOfTheDeckCountsAsNoCard) {
    Scenario s("04-4-010");
    s.DrawNext({"9.1", "10.1"});
    // Called after DrawNext, so the two cards left in the deck are the ones just put on top.
    s.KeepInDeck(2);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"9.1", "10.1"})) << "the draws past the end brought nothing";
    s.Drop("9.1", 4);
    s.Drop("10.1", 4);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.host().board().deckCards.size(), 0u);
}

// The draws set off both effects: black 2.1 brings the third card, blue 9.1 makes a card of row 2
// change sides. Two candidates in row 2 need a shuffle to choose between them; a lone one is taken
// without it.
TEST(Defector, ABlackDrawBringsAThirdCardAndABlueOneHandsARowTwoCardOver) {
    struct Case {
        const char* board;
        size_t shuffles;
    } cases[] = {{"2: 5 6", 1}, {"2: 5", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        Scenario s("03-1-014");
        s.SetBoard(c.board);
        s.DrawNext({"2.1", "9.1", "11.1"});  // black, blue, then the black draw's third card
        s.Play();
        EXPECT_EQ(s.TargetRows(), (Rows{2, 4}));
        // Both draws go across, so row 2 still holds only the cards of the board text when one is
        // handed over.
        s.Drop("2.1", 4);
        s.Drop("9.1", 4);
        EXPECT_EQ(s.TargetRows(), (Rows{0, 6}));
        s.Drop("11.1", 0);
        const Cards handed = s.Offered();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_TRUE(Has(s.At(2), handed.front()));
        EXPECT_EQ(s.TargetRows(), (Rows{4}));
        s.Drop(handed.front(), 4);
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), c.shuffles);
        EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawToPlateau"), 3u);
        EXPECT_FALSE(Has(s.At(2), handed.front()));
    }
}

// Each case fills one quota first and checks that only the other row stays open: one card for row
// 1, or two for row 3. The loop then places the rest in whatever row is still allowed.
TEST(PopulationSurge, OneCardToRowOneAndTwoToTheNeutralRowInAnyOrder) {
    struct Case {
        std::vector<std::pair<const char*, int>> drops;
        Rows lastRows;
    } cases[] = {
        {{{"9.1", 1}}, {3}},
        {{{"9.1", 3}, {"10.1", 3}}, {1}},
    };
    for (const Case& c : cases) {
        Scenario s("04-1-018");
        s.DrawNext({"9.1", "10.1", "11.1"});
        s.Play();
        EXPECT_EQ(s.TargetRows(), (Rows{1, 3}));
        for (const auto& [card, row] : c.drops) s.Drop(card, row);
        EXPECT_EQ(s.TargetRows(), c.lastRows);
        while (!s.At(7).empty()) s.Drop(s.At(7).front(), s.TargetRows().front());
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(s.At(1).size(), 1u);
        EXPECT_EQ(s.At(3).size(), 5u) << "two of the three with the opening's neutrals";
    }
}

}  // namespace
