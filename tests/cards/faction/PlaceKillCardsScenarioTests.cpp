// Scenarios of the place-and-kill cards. The tests put the cards they want drawn on top of the
// community deck on both clients. Default catalogue card n is worth n; its colour runs blue,
// black, brown, green, red, orange, gray, purple from card 1 (and again from 9). The neutral row
// starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;
using Scenario = kyx::test::GameCardScenario;

// The kill modes of the kills the host sent, in order.
Cards KillModes(Scenario& s) {
    Cards modes;
    for (const std::string& wire : s.host().hub.sent)
        if (wire.find("/CardKillAction/") != std::string::npos)
            modes.push_back(wire.substr(wire.rfind('/') + 1));
    return modes;
}

TEST(Caedos, ThreeNeutralsToTheOwnSideOneAcrossAndItsColourDies) {
    Scenario s("01-2-006");
    s.SetBoard("2: 12 | 5: 4.1!f");
    s.DrawNext({"9.1", "10.1", "11.1", "12.1"});  // blue, black, brown, green
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"9.1", "10.1", "11.1", "12.1"})) << "the drawn neutrals only";
    EXPECT_EQ(s.TargetRows(), (Rows{1, 4}));
    s.Drop("12.1", 4);
    EXPECT_EQ(s.TargetRows(), (Rows{1})) << "one neutral across is enough";
    s.Drop("9.1", 1);
    s.Drop("10.1", 1);
    EXPECT_EQ(s.Offered(), (Cards{"11.1"}));
    s.Drop("11.1", 1);
    EXPECT_EQ(s.Offered(), (Cards{"12", "4", "4.1"}))
        << "green on either side, frozen too, never a drawn neutral";
    s.Pick("12");
    EXPECT_EQ(s.Offered(), (Cards{"4", "4.1"}));
    s.Pick("4.1");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 2u);
}

TEST(Caedos, ThreeNeutralsOnTheOwnSideLeaveOnlyTheRowAcross) {
    Scenario s("01-2-006");
    s.DrawNext({"9.1", "10.1", "11.1", "12.1"});
    s.Play();
    for (const char* card : {"9.1", "10.1", "11.1"}) s.Drop(card, 1);
    EXPECT_EQ(s.TargetRows(), (Rows{4}));
    s.Drop("12.1", 4);
    EXPECT_EQ(s.Offered(), (Cards{"4"})) << "the green neutral of the opening";
    s.Pick("4");
    ASSERT_TRUE(s.Ends()) << "no second green card: the last kill is lost";
}

TEST(TheDarkAngel, OneDrawnCardPerLevelThenTheNeutralOnesColourDiesInRowsFourAndFive) {
    Scenario s("04-2-007");
    s.SetBoard("2: 10 | 5: 2.1");
    s.DrawNext({"9.1", "10.1", "13.1"});  // blue, black, red
    s.Play();
    EXPECT_EQ(s.At(7), (Cards{"9.1", "10.1", "13.1"}));
    EXPECT_EQ(s.TargetRows(), (Rows{3, 4, 2, 0, 6}));
    s.Drop("13.1", 4);
    EXPECT_EQ(s.TargetRows(), (Rows{3, 0, 6})) << "the recruits level is taken";
    s.Drop("10.1", 3);
    EXPECT_EQ(s.TargetRows(), (Rows{0, 6}));
    s.Drop("9.1", 6);
    EXPECT_EQ(s.Offered(), (Cards{"2.1"})) << "black in rows 4 and 5 only: not 2 of row 3, not 10 of row 2";
    s.Pick("2.1");
    ASSERT_TRUE(s.Ends());
}

TEST(Chained, FourCyclesAndOnlyACardPlacedInTheNeutralRowKillsItsColour) {
    Scenario s("04-1-013");
    s.SetBoard("1: 9 | 4: 10 11 | 5: 12");
    s.DrawNext({"9.1", "10.1", "11.1", "12.1"});  // blue, black, brown, green
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"9.1"}));
    EXPECT_EQ(s.TargetRows(), (Rows{1, 3}));
    s.Drop("9.1", 3);
    EXPECT_EQ(s.Offered(), (Cards{"9"}));
    s.Pick("9");
    s.Drop("10.1", 1);  // row 1: no kill in this cycle
    s.Drop("11.1", 3);
    EXPECT_EQ(s.Offered(), (Cards{"3", "11"})) << "the drawn card itself excluded";
    s.Pick("11");
    s.Drop("12.1", 3);
    EXPECT_EQ(s.Offered(), (Cards{"4", "12"}));
    s.Pick("12");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawToPlateau"), 4u);
    EXPECT_EQ(KillModes(s), (Cards{"4", "4", "4"})) << "chained kills";
    EXPECT_TRUE(Has(s.At(4), "10"));
}

TEST(DoubleAgent, KillsOfTheMovedCardsColourInItsNewRowWithinEighteenPoints) {
    Scenario s("04-1-014");
    s.SetBoard("4: 10 10.1 2.1 | 5: 6");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"2", "3", "4", "10", "10.1", "2.1", "6"}));
    s.Drop("2", 4);
    EXPECT_EQ(s.Offered(), (Cards{"10", "10.1", "2.1"})) << "black cards of row 4, the moved one excluded";
    s.Pick("10");
    EXPECT_EQ(s.Offered(), (Cards{"2.1"})) << "a second 10 would pass the budget of 18";
    s.Pick("2.1");
    ASSERT_TRUE(s.Ends()) << "6 points left: no black card of row 4 fits";
    EXPECT_TRUE(Has(s.At(4), "10.1"));
}

TEST(DoubleAgent, TheKillsEndWhenThePlayerSkips) {
    Scenario s("04-1-014");
    s.SetBoard("2: 11 | 4: 3.1");
    s.Play();
    s.Drop("3", 2);  // brown, down one row onto the own side
    EXPECT_EQ(s.Offered(), (Cards{"11"}));
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 0u);
}

}  // namespace
