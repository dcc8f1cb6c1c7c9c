// Scenarios of the revive and random-pick kill cards. The random picks are made on the host
// alone; the guest learns them from the revive, kill and shuffle messages, and both boards must
// agree after every move. Default catalogue card n is worth n; its colour runs blue, black,
// brown, green, red, orange, gray, purple from card 1 (and again from 9). The neutral row starts
// with cards 2, 3 and 4; a cleared afterlife holds only what the board text puts there.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;
using Scenario = kyx::test::GameCardScenario;

TEST(RandomPickKillCards, ThePlayPreconditions) {
    struct Case {
        const char* card;
        const char* board;
        bool playable;
    } cases[] = {
        {"04-1-015", "afterlife: 5", false},
        {"04-1-015", "afterlife: 5 9", true},  // Number198
        {"04-3-002", "", false},
        {"04-3-002", "3: 5.1!p", true},  // Divinity
        {"04-1-016", "4: 13!p", false},
        {"04-1-016", "4: 13!p 5", true},  // DisputeResolution
        {"01-1-008", "", true},           // AfterStrike: always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " on " + c.board);
        Scenario s(c.card);
        if (*c.board) s.SetBoard(c.board);
        EXPECT_EQ(s.CanPlay(), c.playable);
    }
}

TEST(AfterStrike, TwoDeadCardsComeBackSecondFirstAndTheirColoursDie) {
    Scenario s("01-1-008");
    s.SetBoard("afterlife: 5 9 | 1: 13 | 4: 1 | 5: 9.1");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"1", "9.1"})) << "blue, the revived 9 excluded";
    EXPECT_EQ(s.At(3), (Cards{"2", "3", "4", "9", "5"})) << "afterlife card 1 came back first";
    s.Pick("9.1");
    EXPECT_EQ(s.Offered(), (Cards{"13"})) << "red, the revived 5 excluded";
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 1u);
}

TEST(FinalJudgement, ARandomDeadCardIntoRowTwoThenTwoKillsOfItsColourInRowFour) {
    struct Case {
        const char* afterlife;
        size_t revives, kills;
    } cases[] = {{"12", 1, 2}, {"", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterlife);
        Scenario s("04-2-008");
        s.SetBoard(std::string("4: 4.1 5 12.1") +
                   (*c.afterlife ? std::string(" | afterlife: ") + c.afterlife : ""));
        s.Play();
        if (c.kills) {
            EXPECT_EQ(s.At(2), (Cards{"12"}));
            EXPECT_EQ(s.Offered(), (Cards{"4.1", "12.1"}));
            s.Pick("4.1");
            s.Pick("12.1");
        }
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(Count(s.HostSentTypes(), "CardReviveAction"), c.revives);
        EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), c.kills);
    }
}

TEST(Number198, OneRevivedCardToAnAlliesRowOneToARecruitsRowAndAColourNeitherHasDies) {
    Scenario s("04-1-015");
    s.SetBoard("afterlife: 5 9 | 4: 13 10");
    s.Play();
    ASSERT_EQ(s.At(7).size(), 2u);
    EXPECT_EQ(s.TargetRows(), (Rows{0, 2, 4, 6}));
    s.Drop(s.At(7).front(), 6);
    EXPECT_EQ(s.TargetRows(), (Rows{2, 4})) << "an allies row is taken";
    s.Drop(s.At(7).front(), 2);
    EXPECT_EQ(s.Offered(), (Cards{"2", "3", "4", "10"})) << "neither red nor blue";
    s.Pick("10");
    ASSERT_TRUE(s.Ends());
}

TEST(Divinity, FourNeutralKillsThenTwoRevivesAndAThirdForASmallOne) {
    Scenario s("04-3-002");
    s.SetBoard("3: 5.1!p");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"2", "3", "4", "5.1"})) << "a protected neutral dies too";
    for (const char* card : {"5.1", "2", "3", "4"}) s.Pick(card);
    ASSERT_TRUE(s.Ends());
    const Cards row1 = s.At(1);
    ASSERT_EQ(row1.size(), 2u);
    const bool small = std::any_of(row1.begin(), row1.end(), [](const std::string& c) { return c != "5.1"; });
    EXPECT_EQ(s.At(2).size(), small ? 1u : 0u) << "a revived card worth 4 or less brings a third";
}

TEST(DisputeResolution, TheLoneTargetDiesWithoutAShuffleAndTheAfterlifeDecides) {
    struct Case {
        const char* afterlife;
        size_t revives;
        int row;
    } cases[] = {
        {"5 9", 2, 1},   // red in the afterlife: won, two cards into row 1 or 5
        {"9 10", 1, 2},  // no red but the target's own: lost, one card into row 2 or 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.afterlife);
        Scenario s("04-1-016");
        s.SetBoard(std::string("4: 13 6!p | afterlife: ") + c.afterlife);
        s.Play();
        for (size_t i = 0; i < c.revives; ++i) {
            ASSERT_EQ(s.At(7).size(), 1u) << "revive " << i;
            s.Drop(s.At(7).front(), c.row);
        }
        ASSERT_TRUE(s.Ends());
        EXPECT_FALSE(Has(s.At(4), "13"));
        EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 0u);
        EXPECT_EQ(Count(s.HostSentTypes(), "CardReviveAction"), c.revives);
        EXPECT_EQ(s.At(c.row).size(), c.revives);
    }
}

TEST(DisputeResolution, ShufflesSeveralTargetsAndBothClientsKillTheSameOne) {
    Scenario s("04-1-016");
    s.SetBoard("4: 13 10 11 | afterlife: 9");
    s.Play();
    while (!s.At(7).empty()) s.Drop(s.At(7).front(), 4);
    ASSERT_TRUE(s.Ends());  // agreement on both clients includes the row order after the shuffle
    EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 1u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 1u);
}

TEST(NeutralStrike, TwoShuffledNeutralsDieThenACardOfEachColour) {
    Scenario s("04-1-017");
    s.SetBoard("1: 10 11 12");  // black, brown, green: one for each neutral's colour
    s.Play();
    const Cards first = s.Offered();
    ASSERT_EQ(s.At(-1).size(), 2u) << "two of the three neutrals died";
    ASSERT_EQ(s.At(3).size(), 1u);
    // Card 1 of the shuffled order died first and names the first colour; n and n + 8 share it.
    const int firstKilled = std::stoi(s.At(-1).front());
    EXPECT_EQ(first, (Cards{std::to_string(firstKilled + 8)}));
    s.Pick(first.front());
    EXPECT_EQ(s.Offered(), (Cards{std::to_string(std::stoi(s.At(-1)[1]) + 8)}));
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 1u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 3u);
}

}  // namespace
