// Scenarios of the revive cards on the game's own catalogue. Default card n is worth n; its colour
// runs blue, black, brown, green, red, orange, gray, purple from card 1 (and again from 9); its
// starting position runs recruits, loyalists, allies from card 1. The neutral row starts with
// cards 2, 3 and 4; the tests put the dead cards they need into the afterlife.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/MoveDispatcher.h"
#include "src/match/CardHooks.h"
#include "src/matchcontext/MatchContext.h"
#include "tests/cards/faction/CardScenario.h"

namespace {

using namespace kyx::test;

using Scenario = kyx::test::GameCardScenario;

// What the smoke of a card looks like on one client.
struct SmokeHooks : MoveDispatcherHooks {
    // Kept in call order, so one comparison shows that the smoke was cast once and then taken down
    // once.
    Cards calls;
    void CastSmokeContainer() override { calls.push_back("cast"); }
    void DestroySmokeContainer() override { calls.push_back("destroy"); }
};

// The paired cases bracket a threshold: MindControl and AscendedMaster become playable with the
// first dead card, Pilgrimage only with the third. TheProvocateur has no such limit.
TEST(ReviveCards, ThePlayPreconditionsCountTheAfterlife) {
    struct Case {
        const char* card;
        const char* afterlife;
        bool playable;
    } cases[] = {
        {"03-3-003", "", false},     {"03-3-003", "9", true},        // MindControl
        {"04-3-001", "", false},     {"04-3-001", "9", true},        // AscendedMaster
        {"04-2-003", "9 10", false}, {"04-2-003", "9 10 11", true},  // Pilgrimage
        {"04-2-001", "", true},                                      // TheProvocateur: always
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.card) + " with afterlife: " + c.afterlife);
        Scenario s(c.card);
        // Without a SetBoard call the opening stays as it is, with nothing in the afterlife; the
        // cases with empty text rely on that.
        if (*c.afterlife) s.SetBoard(std::string("afterlife: ") + c.afterlife);
        EXPECT_EQ(s.CanPlay(), c.playable);
    }
}

// The picked 5 decides which other dead cards follow. Card 13 matches by colour, since 13 - 8 = 5
// makes it red too; 5.1 matches by value; 7 is gray and worth 7, so it stays dead. The matches
// come back without another pick, in afterlife order.
TEST(TheProvocateur, TheChosenCardIntoRowTwoThenEveryDeadCardOfItsColourOrValueIntoRowOne) {
    Scenario s("04-2-001");
    s.SetBoard("afterlife: 13 5 7 5.1");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"13", "5", "7", "5.1"}));
    s.PickInAfterlife("5");  // red 5
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"5"}));
    EXPECT_EQ(s.At(1), (Cards{"13", "5.1"})) << "the red card and the other 5";
    EXPECT_EQ(s.At(-1), (Cards{"7"}));
}

// Card 7 is gray and 13 is red, and their values differ, so the second step finds no match. The
// single revive message shows that this step then sends no revive of its own.
TEST(TheProvocateur, WithNothingAlikeItFinishesAfterTheOneRevive) {
    Scenario s("04-2-001");
    s.SetBoard("afterlife: 13 7");
    s.Play();
    s.PickInAfterlife("7");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"7"}));
    EXPECT_EQ(s.At(-1), (Cards{"13"}));
    EXPECT_EQ(Count(s.HostSentTypes(), "CardReviveAction"), 1u);
}

// The card runs in stages: a pick in the afterlife, a draw straight into row 1, a neutral card
// dropped into row 1, and one card of row 1 moved on to row 0. The smoke is up by the first choice
// and gone by the end.
TEST(ThirdEye, ThreeAlliesIntoRowOneUnderSmokeOnBothClientsThenOneOnIntoRowZero) {
    // Locals are destroyed in reverse order, so hooks declared ahead of the scenario are still
    // alive while it is torn down. The two contexts are given only their addresses.
    SmokeHooks hostSmoke, guestSmoke;  // outlive the match
    Scenario s("02-3-004");
    // Both hooks must be in place before Play, because the cast is already recorded when the first
    // choice is offered.
    s.host().context->seams.dispatcher = &hostSmoke;
    s.guest().context->seams.dispatcher = &guestSmoke;
    s.SetBoard("afterlife: 9");
    s.DrawNext({"10"});
    s.Play();
    // The mode is read inside With, once for each client, so a guest stuck in another mode fails
    // the test just as the host would.
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [] {
            EXPECT_EQ(CardHooks::Get().CurrentEffectMode(), EffectMode::Normal)
                << "the announcement ends the mode";
        });
    EXPECT_EQ(s.Offered(), (Cards{"9"}));
    EXPECT_EQ(hostSmoke.calls, (Cards{"cast"}));
    EXPECT_EQ(guestSmoke.calls, (Cards{"cast"})) << "the peer's smoke comes through the dispatcher";
    s.PickInAfterlife("9");
    EXPECT_EQ(s.Offered(), (Cards{"2", "3", "4"})) << "the revive and the draw are in row 1";
    EXPECT_EQ(s.At(1), (Cards{"9", "10"}));
    s.Drop("3", 1);
    // The last choice covers the whole of row 1, however a card got there: 9 by the revive, 10 by
    // the draw, 3 by the drop just made.
    EXPECT_EQ(s.Offered(), (Cards{"9", "10", "3"}));
    s.Drop("10", 0);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(0), (Cards{"10"}));
    EXPECT_EQ(s.At(1), (Cards{"9", "3"}));
    EXPECT_EQ(hostSmoke.calls, (Cards{"cast", "destroy"}));
    EXPECT_EQ(guestSmoke.calls, (Cards{"cast", "destroy"}));
}

// Each block takes away one source of cards for row 1, first the revive and then the draw. The
// card carries on with what is left, so the last move offers two cards instead of three.
TEST(ThirdEye, AnEmptyAfterlifeSkipsTheChoiceAndAnEmptyDeckDrawsNoAlly) {
    {
        Scenario s("02-3-004");
        s.DrawNext({"10"});
        s.Play();
        EXPECT_EQ(s.Offered(), (Cards{"2", "3", "4"})) << "no choice, yet the draw came";
        s.Drop("2", 1);
        EXPECT_EQ(s.Offered(), (Cards{"10", "2"})) << "the drawn card and the moved neutral card";
        s.Drop("2", 0);
        ASSERT_TRUE(s.Ends());
    }
    {
        Scenario empty("02-3-004");
        // This also supplies the dead cards: 5 can be picked below without any board text.
        empty.KeepInDeck(0);  // the whole deck goes to the afterlife
        empty.Play();
        empty.PickInAfterlife("5");
        EXPECT_EQ(empty.Offered(), (Cards{"2", "3", "4"}));
        empty.Drop("4", 1);
        EXPECT_EQ(empty.Offered(), (Cards{"5", "4"})) << "past the end of the deck there is no drawn card";
        empty.Drop("4", 0);
        ASSERT_TRUE(empty.Ends());
        EXPECT_EQ(Count(empty.HostSentTypes(), "CommDrawAction"), 0u);
    }
}

// The pick only chooses the card. It then waits for a drop, which decides between row 1 and row 5.
TEST(LastRites, TheChosenCardThroughTheStagingAreaIntoRowOneOrFive) {
    {
        Scenario s("04-2-002");
        s.SetBoard("afterlife: 9 10");
        s.Play();
        s.PickInAfterlife("10");
        EXPECT_EQ(s.Offered(), (Cards{"10"}));
        EXPECT_EQ(s.TargetRows(), (std::vector<int>{1, 5}));
        s.Drop("10", 5);
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(s.At(5), (Cards{"10"}));
        EXPECT_EQ(s.At(-1), (Cards{"9"}));
    }
    {
        Scenario none("04-2-002");
        none.Play();
        ASSERT_TRUE(none.Ends());
        // The exact list is compared, not a count: with nothing dead the card can still be played,
        // but only its insertion and its removal are sent.
        EXPECT_EQ(none.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
    }
}

// Recruits of rows 2 and 4 are offered, except the protected 7. With a single dead card the random
// pick can only be 9, which lands behind 5 in row 2.
TEST(NetworkPenetration, ARecruitBackToTheNeutralRowThenARandomDeadCardIntoRowTwo) {
    Scenario s("03-4-003");
    s.SetBoard("2: 5 | 4: 6 7!p | afterlife: 9");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "6"}));
    s.Drop("6", 3);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"5", "9"}));
    EXPECT_TRUE(s.At(-1).empty());
}

// The two cases swap the roles: first the drawn 10 is left over, then the revived 9. The leftover
// goes to the deck wherever it came from.
TEST(MindControl, TheCardNotPlacedGoesOnTopOfTheDeck) {
    struct Case {
        const char* placed;
        int row;
        const char* onTop;
    } cases[] = {{"9", 2, "10"}, {"10", 4, "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        Scenario s("03-3-003");
        s.SetBoard("afterlife: 9");
        s.DrawNext({"10"});
        s.Play();
        EXPECT_EQ(s.Offered(), (Cards{"10", "9"})) << "the drawn card and the revived one";
        EXPECT_EQ(s.TargetRows(), (std::vector<int>{2, 4}));
        s.Drop(c.placed, c.row);
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(s.At(c.row), (Cards{c.placed}));
        EXPECT_EQ(s.DeckTop(0), c.onTop);
        // The leftover must be in the deck alone, neither still waiting in the staging area nor
        // back among the dead.
        EXPECT_TRUE(s.At(7).empty() && s.At(-1).empty());
    }
}

// The picks are random but the result is fixed: all three dead cards return, and each has a
// different starting position, so any order gives the same rows.
TEST(ViolentDeceiver, EachRandomDeadCardIntoTheOwnRowOfItsStartingPosition) {
    Scenario s("02-2-005");
    s.SetBoard("afterlife: 3.1 2.1 4.1");  // allies, loyalists, recruits
    s.Play();
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(0), (Cards{"3.1"}));
    EXPECT_TRUE(s.Protected("3.1"));
    EXPECT_EQ(s.At(1), (Cards{"2.1"}));
    EXPECT_EQ(s.At(2), (Cards{"4.1"}));
}

// The parity of the revived card's value selects the branch: 4 is even and gives two moves of one
// row, 7 is odd and gives one move of two rows.
TEST(AscendedMaster, AnEvenRevivalGivesTwoOneRowMovesAndAnOddOneATwoRowMove) {
    {
        Scenario even("04-3-001");
        even.SetBoard("1: 5 | 2: 6 | 4: 9 | afterlife: 4.1");
        even.Play();
        EXPECT_EQ(even.Offered(), (Cards{"4.1"}));
        even.Drop("4.1", 4);
        EXPECT_EQ(even.Offered(), (Cards{"5", "6", "2", "3", "4", "9"}))
            << "the revived card is not among them";
        // Row 2 to row 1 is one step, as is row 4 to row 3 for card 9 below. A moved card leaves
        // the choice, so the two moves cannot go to the same card.
        even.Drop("6", 1);
        EXPECT_EQ(even.Offered(), (Cards{"5", "2", "3", "4", "9"})) << "a card moved since the play";
        even.Drop("9", 3);
        ASSERT_TRUE(even.Ends());
        EXPECT_EQ(even.At(1), (Cards{"5", "6"}));
    }
    {
        Scenario odd("04-3-001");
        odd.SetBoard("1: 5 | 4: 9 | afterlife: 7.1");
        odd.Play();
        odd.Drop("7.1", 2);
        EXPECT_EQ(odd.Offered(), (Cards{"5", "2", "3", "4", "9"}));
        odd.Drop("9", 2);
        ASSERT_TRUE(odd.Ends());
        EXPECT_EQ(odd.At(2), (Cards{"7.1", "9"}));
        // One message for dropping the revived card and one for the move from row 4 to row 2; a
        // second move would make it three.
        EXPECT_EQ(Count(odd.HostSentTypes(), "CommDragConsequence"), 2u);
    }
}

// Row 3 is a target only while another dead card is left to follow into row 0.
TEST(SafeHouse, TheNeutralRowBringsASecondDeadCardIntoRowZero) {
    {
        Scenario single("03-1-006");
        single.SetBoard("afterlife: 9");
        single.Play();
        EXPECT_EQ(single.Offered(), (Cards{"9"}));
        EXPECT_EQ(single.TargetRows(), (std::vector<int>{0})) << "no second card could follow";
        single.Drop("9", 0);
        ASSERT_TRUE(single.Ends());
        EXPECT_TRUE(single.Protected("9"));
    }
    {
        Scenario two("03-1-006");
        two.SetBoard("afterlife: 9 10");
        two.Play();
        // Either dead card may come first, so the test reads which one is offered and expects the
        // other in row 0.
        const Cards first = two.Offered();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(two.TargetRows(), (std::vector<int>{0, 3}));
        two.Drop(first.front(), 3);
        ASSERT_TRUE(two.Ends());
        EXPECT_EQ(two.At(0), (Cards{first.front() == "9" ? "10" : "9"}));
        EXPECT_TRUE(two.At(-1).empty());
    }
}

TEST(Doppleganger, EveryGrayFiveGathersInRowOne) {
    {
        Scenario s("03-4-004");
        s.SetBoard("2: 13 | 4: 12 | 5: 14!p | 6: 15 | afterlife: 11");
        // The reshaping has to precede Play, which already gathers the matching cards from the
        // deck and the afterlife. Card 10.1 is not in the board text, so it is the one still in
        // the deck.
        for (const char* card : {"10.1", "11", "12", "13", "14", "15"}) s.Reshape(card, 5, CardColors::gray);
        s.Play();
        EXPECT_EQ(s.Offered(), (Cards{"13", "12"})) << "neither the protected card nor row 6";
        EXPECT_EQ(s.At(1), (Cards{"10.1", "11"})) << "drawn by its id, then revived";
        s.Drop("12", 1);
        EXPECT_EQ(s.Offered(), (Cards{"13"}));
        s.Drop("13", 1);
        ASSERT_TRUE(s.Ends());
        EXPECT_EQ(s.At(1), (Cards{"10.1", "11", "12", "13"}));
    }
    {
        // In the default catalogue gray falls on 7, 15 and so on, so no gray card is worth 5 and
        // the play finds nothing to gather.
        Scenario none("03-4-004");
        none.Play();
        ASSERT_TRUE(none.Ends());
        EXPECT_EQ(none.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
    }
}

// There is no choice and no drop; the play alone empties the afterlife. Which card lands in which
// row is left open, so only row sizes are checked.
TEST(Pilgrimage, ThreeDeadCardsIntoRowsZeroTwoAndFive) {
    Scenario s("04-2-003");
    s.SetBoard("afterlife: 9 10 11");
    s.Play();
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(s.At(-1).empty());
    for (int row : {0, 2, 5}) EXPECT_EQ(s.At(row).size(), 1u) << "row " << row;
    EXPECT_TRUE(s.Protected(s.At(0).front()));
}

}  // namespace
