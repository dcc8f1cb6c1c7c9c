// Scenarios of the draw-and-kill cards. The tests put the cards they want drawn on top of the
// community deck on both clients. Default catalogue card n is worth n; its colour runs blue,
// black, brown, green, red, orange, gray, purple from card 1 (and again from 9). The neutral row
// starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/cards/faction/KillScenario.h"

using namespace kyx::test;

namespace {

// The draws are worth 3 + 4 = 7, so 5 and 7 fit and 8 does not. Killing 5 leaves 2, too little for
// the 7. The 2.1 in row 5 would fit that rest, and its absence from the offer shows that row 4
// alone is searched.
TEST(Brainwash, TwoDrawsGiveTheBudgetOfTheKillsInRowFour) {
    GameCardScenario s("03-1-004", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 5 7 8 | 5: 2.1");
    s.DrawNext({"3.1", "4.1"});
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "7"})) << "worth 7 together";
    s.Pick("5");
    ASSERT_TRUE(s.Ends()) << "nothing in row 4 is worth 2 or less";
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 2u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 1u);
}

TEST(Brainwash, ALookAheadPastTheEndOfTheDeckCountsAsNoCard) {
    GameCardScenario s("03-1-004", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 2.1 6");
    s.DrawNext({"4.1"});
    // Cuts the deck down to the 4.1 just put on top, so there is no second card to add to the
    // budget. After 2.1 dies, 2 is left and the 6 survives.
    s.KeepInDeck(1);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"2.1"})) << "the one card left is the whole budget";
    s.Pick("2.1");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(4), "6"));
}

TEST(TheCompromizer, AKillBelowTheFirstDrawAndOneAboveTheSecond) {
    GameCardScenario s("03-2-005", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 9 10 | 5: 5");
    s.DrawNext({"9.1", "6.1"});
    s.Play();
    // Membership is tested instead of the whole list, since the claim is just about the limit: 9.1
    // is worth 9, so 5 lies below it while 9 and 10 do not.
    Cards first = s.Offered();
    EXPECT_TRUE(Has(first, "5"));
    EXPECT_FALSE(Has(first, "9")) << "worth exactly the first draw";
    EXPECT_FALSE(Has(first, "10"));
    s.Pick("5");
    // The second draw is worth 6. The first drawn card, 9.1, is worth more than that too, and
    // would be listed here if drawn cards counted.
    EXPECT_EQ(s.Offered(), (Cards{"9", "10"})) << "the first drawn card is never a candidate";
    s.Pick("10");
    ASSERT_TRUE(s.Ends());
}

// The kills are counted from blue cards in rows 1 and 2, here the 9. The 9.1 fetched from the deck
// is blue as well but lies in row 0, so it adds no second kill.
TEST(Cobalt, TheFirstBlueDeckCardIntoRowZeroAndAKillPerBlueCardOfRowsOneAndTwo) {
    GameCardScenario s("03-4-001", LeaderCards::InTheAfterlife);
    s.SetBoard("1: 9 | 4: 5 | 5: 6 7");
    s.Play();
    EXPECT_EQ(s.At(0), (Cards{"9.1"}));
    EXPECT_EQ(s.Offered(), (Cards{"5", "6", "7"}));
    s.Pick("6");
    ASSERT_TRUE(s.Ends()) << "one blue card in rows 1 and 2 gives one kill";
    const auto& sent = s.host().hub.sent;
    // The raw message is searched because the animation is its last character. The slashes on both
    // sides of the type keep a longer type name from matching.
    auto kill = std::find_if(sent.begin(), sent.end(), [](const std::string& w) {
        return w.find("/CardKillAction/") != std::string::npos;
    });
    // Must stop the test when nothing is found, since the next line dereferences the iterator.
    ASSERT_NE(kill, sent.end());
    EXPECT_EQ(kill->back(), '1') << "the Cobalt animation";
}

TEST(KillingSpree, EachDrawIsFollowedByAKillOfItsColourAmongTheCardsSeenAtTheStart) {
    GameCardScenario s("03-4-002", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 2.1 | 5: 8");
    s.DrawNext({"13.1", "10.1", "14.1"});  // red, black, orange
    s.Play();
    // The drawn 13.1 is red too, yet just the 5 that was on the board before the draw is offered.
    EXPECT_EQ(s.Offered(), (Cards{"5"}));
    s.Pick("5");
    EXPECT_EQ(s.Offered(), (Cards{"2", "2.1"})) << "the drawn black card is not among them";
    s.Pick("2.1");
    // 14.1 is the one orange card in sight and it was drawn by this play, so the third draw brings
    // no choice: three draws, two kills.
    ASSERT_TRUE(s.Ends()) << "no orange card was on the board at the start: the last kill is lost";
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 3u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 2u);
}

TEST(KillingSpree, DrawsPastTheEndOfTheDeckBringNoColour) {
    GameCardScenario s("03-4-002", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 13");
    s.DrawNext({"10.1"});
    s.KeepInDeck(1);
    s.Play();
    // The deck holds 10.1 alone, so black is the one colour named, and of the cards on the board 2
    // is the black one. The red 5 and 13 must survive, as no draw names red.
    EXPECT_EQ(s.Offered(), (Cards{"2"}));
    s.Pick("2");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 1u);
    EXPECT_TRUE(Has(s.At(2), "5") && Has(s.At(4), "13"));
}

TEST(ForceOfWill, KillsACardOfRowFourWorthMoreThanTheDraw) {
    GameCardScenario s("01-4-006", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 6 9 5");
    s.DrawNext({"6.1"});
    s.Play();
    // The draw is worth 6, so of 6, 9 and 5 just the 9 is strictly higher.
    EXPECT_EQ(s.Offered(), (Cards{"9"})) << "a card of equal value is not bigger";
    s.Pick("9");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(2), "6.1"));
}

TEST(HardTarget, OffersCardsSharingTheDrawsColourOrValueAndMayBeSkipped) {
    GameCardScenario s("01-1-024", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 13 9");
    s.DrawNext({"13.1"});  // red, 13
    s.Play();
    // 5 is red like the drawn 13.1, and 13 matches it in colour and value. The blue 9 matches in
    // neither.
    EXPECT_EQ(s.Offered(), (Cards{"5", "13"})) << "red or worth 13, the drawn card itself excluded";
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 0u);
}

TEST(RandomRanger, ADrawnCardNamesTheColourKilledUntilThePlayerStops) {
    GameCardScenario s("01-2-010", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 2.1 | 5: 10 9");
    s.DrawNext({"10.1", "9.1"});  // black, blue
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"10.1", "9.1"}));
    s.Pick("10.1");
    // Choosing 10.1 names black: 2 comes from the neutral row, 2.1 from row 4 and 10 from row 5.
    // Each kill shortens the list, and the offers go on until the skip.
    EXPECT_EQ(s.Offered(), (Cards{"2", "2.1", "10"})) << "every unprotected black card but the chosen one";
    s.Pick("2.1");
    EXPECT_EQ(s.Offered(), (Cards{"2", "10"}));
    EXPECT_TRUE(s.Skip());
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 1u);
    EXPECT_TRUE(Has(s.At(2), "10.1"));
}

TEST(InShortSupply, TheDrawnValueDecidesWhatFollows) {
    struct Case {
        const char* top;
        Cards moves;  // the answers, as "kill:card" or "drop:card:row"
        size_t kills, drags;
    } cases[] = {
        {"2.1", {}, 0, 0},
        {"3.1", {"kill:5"}, 1, 0},
        {"6.1", {"kill:7"}, 1, 0},
        {"7.1", {"drop:5:2"}, 0, 1},
        {"10.1", {"drop:5:2"}, 0, 1},
        {"11.1", {"drop:11.1:0", "drop:2:0"}, 0, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        GameCardScenario s("02-1-020", LeaderCards::InTheAfterlife);
        s.SetBoard("4: 5 | 5: 7");
        s.DrawNext({k.top});
        s.Play();
        for (const std::string& move : k.moves) {
            // Both prefixes are five characters long, so the card starts at index 5 in either
            // form.
            if (move.rfind("kill:", 0) == 0) {
                s.Pick(move.substr(5));
            } else {
                // The last colon splits card from row: in "drop:11.1:0" it is at index 9, which
                // gives the four characters "11.1" and row 0.
                size_t colon = move.rfind(':');
                s.Drop(move.substr(5, colon - 5), std::stoi(move.substr(colon + 1)));
            }
        }
        ASSERT_TRUE(s.Ends());
        const Cards types = s.HostSentTypes();
        EXPECT_EQ(Count(types, "CommDrawAction"), 1u);
        EXPECT_EQ(Count(types, "CardKillAction"), k.kills);
        EXPECT_EQ(Count(types, "CommDragConsequence"), k.drags);
    }
}

TEST(InShortSupply, AnEmptyDeckDrawsNothingAndEndsThePlay) {
    GameCardScenario s("02-1-020", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 5 | 5: 7");
    s.KeepInDeck(0);
    s.Play();
    ASSERT_TRUE(s.Ends());
    // The draw message goes out even though the deck is empty; no kill or drag may follow it.
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "CommDrawAction", "RemoveFactionCard"}));
}

TEST(Vengeance, KillsACardOfADrawnColourThenKeepsADrawnCard) {
    GameCardScenario s("03-4-009", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 6 | 5: 9");
    s.DrawNext({"10.1", "13.1", "12.1"});  // black, red, green
    s.Play();
    // The draws name black, red and green, matched by 2, 5 and 4. The orange 6 and the blue 9 are
    // left out.
    EXPECT_EQ(s.Offered(), (Cards{"5", "2", "4"})) << "the drawn cards are never candidates";
    s.Pick("4");
    s.Drop("13.1", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"5", "13.1"}));
}

}  // namespace
