// Scenarios of the one-round cards that draw, shuffle or copy: played by the host with the guest
// replaying every echoed step, destroyed at the host's next turn start, which ends their
// protections. Default card n is worth n; colours run blue, black, brown, green, red, orange,
// gray, purple from card 1 (and again from 9). The neutral row starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include "src/match/CommunityCard.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

void NextTurnStart(RoundEffectScenario& s) {
    s.NextRound();
    s.Enter(M::TurnSt1);
}

RoundEffectScenario Dawnlight(const char* id) {
    return RoundEffectScenario({id, "04-1-029", "04-1-024"}, Factions::dawnlight);
}

TEST(Reversi, DrawsPlacedOnTheOpponentsSideTurnNegativeAndNegativeOnesAreProtected) {
    RoundEffectScenario s = Dawnlight("04-1-027");
    s.DrawNext({"5", "6", "8", "9"});
    s.Reshape("8", -2, CardColors::purple);
    s.Play("04-1-027");
    for (auto [card, row] : {std::pair{"5", 5}, {"6", 1}, {"8", 1}, {"9", 5}}) {
        ASSERT_EQ(s.CardScenario::Offered(), (Cards{card})) << "each draw waits in the staging area";
        s.Drop(card, row);
    }
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "5"), -5);
    EXPECT_EQ(Value(s, "6"), 6);
    EXPECT_EQ(Value(s, "8"), -2) << "a negative card in row 1 keeps its value";
    EXPECT_EQ(Value(s, "9"), -9);
    for (const char* card : {"5", "8", "9"}) EXPECT_TRUE(Protected(s, card)) << card;
    EXPECT_FALSE(Protected(s, "6"));
    NextTurnStart(s);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_FALSE(Protected(s, "5"));
    EXPECT_EQ(Value(s, "5"), -5) << "the value change has no father";
}

// A deck shorter than the four cards the play reads: only the cards there are drawn and placed.
TEST(Reversi, WithTwoCardsLeftInTheDeckDrawsAndPlacesOnlyThose) {
    RoundEffectScenario s = Dawnlight("04-1-027");
    s.DrawNext({"5", "6"});
    s.KeepInDeck(2);
    s.Play("04-1-027");
    s.Drop("5", 5);
    s.Drop("6", 5);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "5"), -5);
    EXPECT_EQ(Value(s, "6"), -6);
    EXPECT_TRUE(Protected(s, "5") && Protected(s, "6"));
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawToPlateau"), 2u) << "no draw past the end of the deck";
}

TEST(BadInvestment, TheOpponentsInnerRowsLoseAPointAndTwoShuffledNeutralCardsAreDoubled) {
    RoundEffectScenario s({"02-1-008", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("3: 5 | 4: 9 10!p | 5: 11");
    s.Play("02-1-008");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "9"), 8);
    EXPECT_EQ(Value(s, "10"), 10) << "protected";
    EXPECT_EQ(Value(s, "11"), 10);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 1u) << "four free neutral cards";
    Cards doubled;
    for (const std::string& card : s.Row(3))
        if (Value(s, card) == 2 * s.Card(card)->properties.startingValue) {
            doubled.push_back(card);
            EXPECT_TRUE(Protected(s, card)) << card;
        }
    EXPECT_EQ(doubled.size(), 2u);
    NextTurnStart(s);
    for (const std::string& card : doubled) {
        EXPECT_FALSE(Protected(s, card)) << card;
        EXPECT_EQ(Value(s, card), 2 * s.Card(card)->properties.startingValue) << "doubled for good";
    }
}

TEST(BadInvestment, WithTwoFreeNeutralCardsDoublesBothWithoutAShuffle) {
    RoundEffectScenario s({"02-1-008", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetProtected("2");
    s.Play("02-1-008");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "3"), 6);
    EXPECT_EQ(Value(s, "4"), 8);
    EXPECT_EQ(Value(s, "2"), 2);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 0u);
}

TEST(BaitAndSwitch, TheChosenCardIsCopiedOnceForEveryGrayCardAmongTheFiveDraws) {
    RoundEffectScenario s = Dawnlight("04-1-028");
    s.SetBoard("1: 9");
    s.DrawNext({"7", "5", "15", "6", "8"});  // 7 and 15 are gray
    s.Play("04-1-028");
    s.Pick("9");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Row(3).size(), 8u) << "five draws into the neutral row";
    EXPECT_EQ(s.Row(1).size(), 3u) << "two copies beside the chosen card";
    EXPECT_TRUE(Protected(s, "9"));
    NextTurnStart(s);
    EXPECT_FALSE(Protected(s, "9"));
}

// The pick's backdrop is switched off again on the card's next step, whoever lit it meanwhile.
TEST(BaitAndSwitch, TheSelectionBackdropGoesAfterThePick) {
    RoundEffectScenario s = Dawnlight("04-1-028");
    s.SetBoard("1: 9");
    s.DrawNext({"5", "6", "8", "7", "15"});
    s.Play("04-1-028");
    ASSERT_FALSE(s.Offered().empty());
    // The click that picks, and the pointer's release lighting the backdrop again after it.
    s.match.With(s.host(), [&] {
        s.Card("9")->OnClick();
        s.host().cardHooks.SetSelectingCardBackground(true);
    });
    ASSERT_TRUE(s.Ends());
    EXPECT_FALSE(s.host().cardHooks.SelectingCardBackground());
}

// A deck of three cards without a gray one: three draws, no copy, and still the protection.
TEST(BaitAndSwitch, DrawsNoMoreThanTheDeckHoldsAndWithoutGrayCardsCopiesNothing) {
    RoundEffectScenario s = Dawnlight("04-1-028");
    s.SetBoard("1: 9");
    s.DrawNext({"5", "6", "8"});
    s.KeepInDeck(3);
    s.Play("04-1-028");
    s.Pick("9");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Row(3).size(), 6u);
    EXPECT_EQ(s.Row(1), (Cards{"9"}));
    EXPECT_TRUE(Protected(s, "9"));
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 3u);
}

// Brown cards: 3 (neutral), 3.1 (row 1), 11 (row 2, never offered), 11.1 (row 5, frozen).
TEST(DivineProtector, MovesBrownCardsToRowTwoProtectsEveryFreeBrownCardAndDrawsIntoRowFour) {
    RoundEffectScenario s({"01-1-011", "01-2-007", "01-1-014"}, Factions::alphaguard);
    s.SetBoard("1: 3.1 | 2: 11 | 5: 11.1!f");
    s.Play("01-1-011");
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"3.1", "3"}));
    s.Drop("3", 2);
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"3.1"}));
    s.Drop("3.1", 2);
    ASSERT_TRUE(s.Ends()) << "two moves at most";
    for (const char* card : {"3", "3.1", "11", "11.1"}) EXPECT_TRUE(Protected(s, card)) << card;
    EXPECT_EQ(s.Row(4).size(), 1u);
    NextTurnStart(s);
    EXPECT_FALSE(Protected(s, "3"));
}

TEST(DivineProtector, AfterASkippedMoveMakesNoOtherAndGoesOnToTheProtections) {
    RoundEffectScenario s({"01-1-011", "01-2-007", "01-1-014"}, Factions::alphaguard);
    s.SetBoard("1: 3.1");
    s.Play("01-1-011");
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Row(1), (Cards{"3.1"}));
    EXPECT_TRUE(Protected(s, "3") && Protected(s, "3.1"));
}

}  // namespace
