// Scenarios of the interruption cards: each is laid, activated from the menu at its moment and
// run through its moment list, its owner (the host) answering the choices; both clients agree
// after every move, and the card leaves both tables at the end.
#include <gtest/gtest.h>

#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/CommunityCard.h"
#include "tests/cards/effects/InterruptionScenario.h"

using namespace kyx::test;

namespace {

// The card must still be on the board, because the lookup's result is dereferenced unchecked.
int Value(InterruptionScenario& s, const std::string& card) {
    return s.s().Card(card)->properties.value;
}

// Each client keeps its own copy of the card, so both tables are searched. The search does not run
// the match, so it belongs after MomentEnds, which waits for the removal.
void ExpectDestroyed(InterruptionScenario& s) {
    EXPECT_EQ(s.Card(s.host()), nullptr);
    EXPECT_EQ(s.Card(s.guest()), nullptr);
}

}  // namespace

// In the board text the number before a colon is the row as the host sees it. Rows 1 and 2 are the
// host's, 3 is neutral, 4 and 5 are the guest's.
TEST(Assembler, MovesEachOwnCardOnceUntilTheOwnerSkips) {
    InterruptionScenario s("Assembler", "1: 5 6 | 2: 7 | 4: 9");
    s.Activate();
    s.Enter();
    // The 9 in row 4 is the opponent's, so it is not on offer.
    EXPECT_EQ(s.MomentOffered(), (Names{"5", "6", "7"}));
    EXPECT_TRUE(s.Card(s.guest()) && !s.Card(s.guest())->PlayedFaceDown()) << "revealed on both";
    s.s().Drop("5", 2);
    EXPECT_EQ(s.MomentOffered(), (Names{"6", "7"})) << "a moved card is not offered again";
    s.s().Drop("7", 1);
    EXPECT_EQ(s.MomentOffered(), (Names{"6"}));
    // The 6 is still on offer here. The skip gives it up, which is why row 1 ends as 6 followed by
    // the 7 that was dropped there.
    EXPECT_TRUE(s.s().Skip());
    EXPECT_TRUE(s.MomentEnds()) << "no drag after the skip";
    EXPECT_EQ(s.s().Row(1), (Names{"6", "7"}));
    ExpectDestroyed(s);
}

TEST(Assembler, WithNothingToMoveRevealsAndIsDestroyed) {
    // The mark !f freezes the 5, so the host has a card on the board but none that can be dragged.
    InterruptionScenario s("Assembler", "1: 5!f | 4: 9");
    s.Activate();
    s.Enter();
    EXPECT_TRUE(s.MomentOffered().empty());
    EXPECT_TRUE(s.MomentEnds());
    EXPECT_EQ(s.s().Row(1), (Names{"5"}));
    ExpectDestroyed(s);
}

TEST(Breakout, TwoDrawnCardsGoToTheOwnRowsAndOneToTheOpponents) {
    InterruptionScenario s("Breakout", "1: 5 | 4: 9");
    s.Activate();
    s.Enter();
    EXPECT_EQ(s.DragRows(), (std::vector<int>{1, 2, 4, 5}));
    // The board text does not name the drawn cards, so the test works with whatever names the
    // moment offers.
    const Names drawn = s.MomentOffered();
    ASSERT_EQ(drawn.size(), 3u);
    s.s().Drop(drawn[0], 4);
    EXPECT_EQ(s.DragRows(), (std::vector<int>{1, 2})) << "the opponent's share is given";
    s.s().Drop(s.MomentOffered()[0], 1);
    EXPECT_EQ(s.DragRows(), (std::vector<int>{1, 2}));
    s.s().Drop(s.MomentOffered()[0], 2);
    EXPECT_TRUE(s.MomentEnds());
    // The 5 and two drawn cards make three on the own side; the 9 and one drawn card make two in
    // row 4.
    EXPECT_EQ(s.s().Row(1).size() + s.s().Row(2).size(), 3u);
    EXPECT_EQ(s.s().Row(4).size(), 2u);
    ExpectDestroyed(s);
}

TEST(TheAccountant, OwnCardsTakeTheirMeanRoundedUp) {
    struct Case {
        const char* board;
        std::vector<std::pair<const char*, int>> values;
    };
    // A suffix such as .1 tells apart cards of the same number: 6 and 6.1 both count as 6. In the
    // second case 3 and 4 sum to 7, and the mean of 3.5 becomes 4. In the third only the 5 is
    // counted, so its mean is itself and the protected 6 keeps its value.
    const Case cases[] = {
        {"1: 5 6 | 2: 6.1", {{"5", 6}, {"6", 6}, {"6.1", 6}}},  // 17 raised to 18
        {"1: 3.1 4.1!f", {{"3.1", 4}, {"4.1", 4}}},             // frozen cards count
        {"1: 5 6!p", {{"5", 5}, {"6", 6}}},                     // a protected card is left out
        {"2: 9", {{"9", 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        InterruptionScenario s("TheAccountant", c.board);
        s.Activate();
        s.Enter();
        EXPECT_TRUE(s.MomentEnds());
        for (const auto& [card, value] : c.values) EXPECT_EQ(Value(s, card), value) << card;
        ExpectDestroyed(s);
    }
}

TEST(TheImitator, EachRecruitKillsAnOpponentCardOfItsColourOrValue) {
    // 3 and 11 are brown, 5 and 13 red; 12 is green.
    InterruptionScenario s("TheImitator", "2: 3.1 5 | 4: 11 13 12");
    s.Activate();
    s.Enter();
    // The brown 3.1 is answered first and the red 5 second. Each time a single opponent card
    // matches, and the green 12 matches neither in colour or value, so it survives.
    EXPECT_EQ(s.MomentOffered(), (Names{"11"}));
    s.PickInMoment("11");
    EXPECT_EQ(s.MomentOffered(), (Names{"13"}));
    s.PickInMoment("13");
    EXPECT_TRUE(s.MomentEnds());
    EXPECT_EQ(s.s().Row(4), (Names{"12"}));
    ExpectDestroyed(s);
}

TEST(TimeBomb, TheRowsMostCommonColourGainsOnTheOwnSideAndLosesOnTheOther) {
    struct Case {
        const char* board;
        int row;
        std::vector<std::pair<const char*, int>> values;
    };
    // 9 and 9.1 are blue, 5 and 13 red: the tie goes to blue.
    const Case cases[] = {
        {"1: 5 9 13 9.1", 1, {{"9", 14}, {"9.1", 14}, {"5", 5}, {"13", 13}}},
        {"4: 5 9 13 9.1", 4, {{"9", 4}, {"9.1", 4}, {"5", 5}}},
        {"2: 6 7 7.1", 2, {{"7", 12}, {"7.1", 12}, {"6", 6}}},
    };
    // The shift is 5 either way: a blue 9 becomes 14 in the own row 1 and 4 in the opponent's row
    // 4. Blue wins the tie although the red 5 stands first in the row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        InterruptionScenario s("TimeBomb", c.board);
        s.Activate();
        s.Enter();
        // Each board fills a single row, yet all four side rows are offered, so an empty row can
        // be picked too. The neutral row 3 cannot.
        EXPECT_EQ(s.MomentOffered(), (Names{"1", "2", "4", "5"}));
        s.PickRowInMoment(c.row);
        EXPECT_TRUE(s.MomentEnds());
        for (const auto& [card, value] : c.values) EXPECT_EQ(Value(s, card), value) << card;
        ExpectDestroyed(s);
    }
}

TEST(Mechanize, TwoSwapsOfOwnCardsWithNeutralCards) {
    InterruptionScenario s("Mechanize", "1: 5 | 2: 6 | 3: 7 8");
    s.Activate();
    s.Enter();
    EXPECT_EQ(s.MomentOffered(), (Names{"5", "6"}));
    s.PickInMoment("5");
    EXPECT_EQ(s.MomentOffered(), (Names{"7", "8"}));
    s.PickInMoment("7");
    // The 7 now lies in the host's row 1 and the 5 in row 3, so a choice made by row alone would
    // offer them again.
    EXPECT_EQ(s.MomentOffered(), (Names{"6"})) << "the swapped cards are not offered again";
    s.PickInMoment("6");
    EXPECT_EQ(s.MomentOffered(), (Names{"8"}));
    s.PickInMoment("8");
    EXPECT_TRUE(s.MomentEnds());
    EXPECT_EQ(s.s().Row(1), (Names{"7"}));
    EXPECT_EQ(s.s().Row(2), (Names{"8"}));
    EXPECT_EQ(s.s().Row(3), (Names{"5", "6"}));
    ExpectDestroyed(s);
}

TEST(Mechanize, WithoutAMovableNeutralCardSwapsNothing) {
    InterruptionScenario s("Mechanize", "1: 5 | 2: 6 | 3: 7!f");
    s.Activate();
    s.Enter();
    s.PickInMoment("5");
    // The own card is asked for before a partner is looked for. The frozen 7 cannot be one, so the
    // moment ends after this pick with no second choice.
    EXPECT_TRUE(s.MomentEnds());
    EXPECT_EQ(s.s().Row(1), (Names{"5"}));
    EXPECT_EQ(s.s().Row(3), (Names{"7"}));
}

TEST(SteelMoonfall, PullsEveryHighestCardOfTheOpponentRowThenSendsTheHighestNeutral) {
    // Row 5 holds nothing movable: row 4 is taken without asking.
    InterruptionScenario s("SteelMoonfall", "3: 7 8 | 4: 9 9.1 2.1 | 5: 12!f");
    s.Activate();
    s.Enter();
    // The two nines tie for highest, so both must be pulled, one drag each; the 2.1 stays behind
    // in row 4.
    EXPECT_EQ(s.MomentOffered(), (Names{"9", "9.1"}));
    EXPECT_EQ(s.DragRows(), (std::vector<int>{1}));
    s.s().Drop("9", 1);
    EXPECT_EQ(s.MomentOffered(), (Names{"9.1"}));
    s.s().Drop("9.1", 1);
    // With the opponent's highest cards gone, the neutral row is next: 8 beats 7, and it may only
    // go to row 5.
    EXPECT_EQ(s.MomentOffered(), (Names{"8"}));
    EXPECT_EQ(s.DragRows(), (std::vector<int>{5}));
    s.s().Drop("8", 5);
    EXPECT_TRUE(s.MomentEnds());
    EXPECT_EQ(s.s().Row(1), (Names{"9", "9.1"}));
    EXPECT_EQ(s.s().Row(5), (Names{"12", "8"}));
    ExpectDestroyed(s);
}

TEST(SteelMoonfall, AsksForTheRowWhenBothHoldMovableCards) {
    InterruptionScenario s("SteelMoonfall", "4: 9 | 5: 6 11");
    s.Activate();
    s.Enter();
    EXPECT_EQ(s.MomentOffered(), (Names{"4", "5"}));
    s.PickRowInMoment(5);
    // Only the picked row counts now, and in it 11 beats 6; the 9 in row 4 is no longer
    // considered.
    EXPECT_EQ(s.MomentOffered(), (Names{"11"}));
    s.s().Drop("11", 1);
    EXPECT_TRUE(s.MomentEnds()) << "no neutral card to send";
    EXPECT_EQ(s.s().Row(1), (Names{"11"}));
}
