// Scenarios of the exchange and give-and-take cards. A cleared afterlife holds only what the
// board text puts there; the random picks are made on the host alone and reach the guest inside
// the swap and revive messages. Default catalogue card n is worth n; its colour runs blue, black,
// brown, green, red, orange, gray, purple from card 1 (and again from 9). The neutral row starts
// with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;
using Scenario = kyx::test::GameCardScenario;

TEST(Pseudocide, WithOneDeadCardItSwapsOnce) {
    Scenario s("03-3-002");
    s.SetBoard("afterlife: 9 | 2: 5 | 4: 13");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "2", "3", "4", "13"}));
    s.Pick("5");
    ASSERT_TRUE(s.Ends()) << "the one dead card is the card the first swap killed";
    EXPECT_EQ(s.At(2), (Cards{"9"})) << "the dead card takes the row";
    EXPECT_EQ(s.At(-1), (Cards{"5"}));
    EXPECT_EQ(Count(s.HostSentTypes(), "SwapWithAfterlifeAction"), 1u);
}

TEST(Pseudocide, AfterAnOpponentsCardOnlyTheOwnRowsAndNeverTheRevivedCard) {
    Scenario s("03-3-002");
    s.SetBoard("afterlife: 9 10 | 1: 5 | 4: 13 | 5: 12");
    s.Play();
    s.Pick("13");
    ASSERT_EQ(s.At(4).size(), 1u);
    const std::string revived = s.At(4).front();
    EXPECT_EQ(s.Offered(), (Cards{"5", "2", "3", "4"})) << "rows 1 to 3 only";
    s.Pick("5");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{revived == "9" ? "10" : "9"})) << "never the card the first swap killed";
    EXPECT_TRUE(Has(s.At(-1), "13"));
}

TEST(Pseudocide_WRONG, TwoCardsIntoTheNeutralRowAndNeutralsDraggedBackIntoTheirRows) {
    Scenario s("03-1-015");
    s.SetBoard("1: 5 | 4: 13");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "13"}));
    EXPECT_EQ(s.TargetRows(), (Rows{3}));
    s.Drop("5", 3);
    EXPECT_EQ(s.Offered(), (Cards{"13"})) << "a first card from the own side: either side next";
    s.Drop("13", 3);
    for (int row : {1, 4}) {
        const Cards neutral = s.Offered();
        ASSERT_EQ(neutral.size(), 1u);
        EXPECT_TRUE(Has({"2", "3", "4"}, neutral.front())) << "a card of the neutral row at the start";
        EXPECT_EQ(s.TargetRows(), (Rows{row}));
        s.Drop(neutral.front(), row);
    }
    ASSERT_TRUE(s.Ends()) << "the card closes its play on both clients";
    EXPECT_EQ(Count(s.HostSentTypes(), "RemoveFactionCard"), 1u);
}

TEST(Pseudocide_WRONG, AFirstCardFromTheOpponentsSideLeavesOnlyTheOwnRowsThenOneSwap) {
    Scenario s("03-1-015");
    s.SetBoard("4: 12 | 5: 13");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"12", "13"}));
    s.Drop("13", 3);
    // Rows 1 and 2 are empty: no second move, and one swap into row 5.
    const Cards neutral = s.Offered();
    ASSERT_EQ(neutral.size(), 1u);
    EXPECT_EQ(s.TargetRows(), (Rows{5}));
    s.Drop(neutral.front(), 5);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "RemoveFactionCard"), 1u);
}

TEST(Replacement, ACardExchangedWithADeadCardOfThePlayersChoice) {
    Scenario s("04-1-019");
    s.SetBoard("afterlife: 9 10 | 4: 13");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"13"})) << "rows 1, 2, 4 and 5";
    s.Pick("13");
    s.PickInAfterlife("10");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(4), (Cards{"10"}));
    EXPECT_EQ(s.At(-1), (Cards{"9", "13"}));
}

// Both versions of the card: each is its own class and each finishes.
const char* const kGiveAndTakeVersions[] = {"03-4-008", "03-1-016"};

TEST(GiveAndTake, KeepingTheWeakerCardBringsADrawIntoRowZero) {
    struct Case {
        const char* kept;
        bool equal;  // 11 is made worth 5 too
        size_t draws;
    } cases[] = {{"5", false, 1}, {"11", false, 0}, {"11", true, 0}};
    for (const char* version : kGiveAndTakeVersions)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(version) + " keeps " + c.kept + (c.equal ? " of equal value" : ""));
            Scenario s(version);
            s.SetBoard("afterlife: 5 11");
            if (c.equal) s.Reshape("11", 5, CardColors::brown);
            s.Play();
            EXPECT_EQ(s.At(7).size(), 2u);
            EXPECT_EQ(s.TargetRows(), (Rows{0, 4}));
            s.Drop(c.kept, 0);
            EXPECT_EQ(s.TargetRows(), (Rows{4})) << "the other one is given away";
            s.Drop(s.At(7).front(), 4);
            ASSERT_TRUE(s.Ends());
            EXPECT_EQ(s.At(0).size(), 1u + c.draws);
            EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), c.draws);
            EXPECT_EQ(Count(s.HostSentTypes(), "RemoveFactionCard"), 1u);
        }
}

TEST(GiveAndTake, WithOneDeadCardOnlyTheOldVersionPlaysAndEndsWithoutADraw) {
    for (const char* version : kGiveAndTakeVersions) {
        SCOPED_TRACE(version);
        Scenario s(version);
        s.SetBoard("afterlife: 9");
        if (std::string(version) == "03-1-016") {
            EXPECT_FALSE(s.CanPlay()) << "the new version needs two dead cards";
            continue;
        }
        s.Play();
        s.Drop("9", 0);
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(s.At(0), (Cards{"9"}));
        EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 0u);
    }
}

}  // namespace
