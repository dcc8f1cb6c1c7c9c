// Scenarios of the cards that exchange the rows of two community cards: the host picks both
// cards of each exchange, and both clients agree after every move.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "tests/cards/faction/ScenarioCards.h"

using namespace kyx::test;

namespace {

// The board-text names of the top two community deck cards, which a look-ahead card draws.
Names TopOfDeck(CardScenario& s) {
    Names names;
    for (size_t i = 0; i < 2; ++i) {
        // The card number sits in three digits from position 5 of the ID and the copy number is
        // its last character; stoi drops the leading zeros. Digits 009 with a last character 1
        // give "9.1", and with a last character 0 plain "9", the form in which boards and offers
        // are written here.
        const std::string id = s.host().board().deckCards[i]->cardID;
        names.push_back(std::to_string(std::stoi(id.substr(5, 3))) +
                        (id.back() == '0' ? "" : std::string(".") + id.back()));
    }
    return names;
}

// Each row of the table is a board one step away from a neighbour with the other answer, so a
// changed condition shows up as a single wrong line. Transference loses its play with one card in
// row 2, and Rayven loses it when the second card stands in row 5 instead of 4.
TEST(SwapCards, PlayConditionsCountTheCardsTheirRowsHold) {
    struct Case {
        const char* className;
        const char* board;
        bool playable;
    };
    // Freezing is judged per card: a frozen 6 still makes up the pair Transference needs, while a
    // frozen 5 as the only card of row 2 makes Banishment unplayable.
    const Case cases[] = {
        {"Transference", "2: 5 6 | 5: 7 8", true},
        {"Transference", "2: 5 6!f | 5: 7 8", true},  // a frozen card counts
        {"Transference", "2: 5 | 5: 7 8", false},
        {"Rayven", "1: 5 | 4: 6", true},
        {"Rayven", "1: 5 | 5: 6", false},
        {"Banishment", "2: 5 | 4: 6", true},
        {"Banishment", "2: 5!f | 4: 6", false},
        {"Exfiltration", "1: 9 | 5: 9.1", true},
        {"Exfiltration", "1: 9 | 5: 10", true},  // the afterlife holds the opening's cards
        {"Presha", "1: 5 6 | 2: 7 | 3: 8 9 | 4: 10", true},
        {"Presha", "1: 5 6 | 3: 8 9 | 4: 10", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Playable(c.className, c.board), c.playable) << c.className << " on " << c.board;
}

TEST(TheCantor, TwoDrawsIntoRowTwoAndOneOfThemExchangedWithAnOpponentCard) {
    auto s = ScenarioOf("TheCantor", "4: 9 | 5: 10");
    // Read before Play, because the play draws these two cards and the top of the deck is then
    // different.
    const Names drawn = TopOfDeck(*s);
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), drawn);
    s->Pick(drawn[0]);
    EXPECT_EQ(s->Offered(), (Names{"9", "10"}));
    s->Pick("10");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(5), (Names{drawn[0]}));
    // Two cards again: the drawn card that was not picked, and 10, which came over from row 5.
    EXPECT_EQ(s->Row(2).size(), 2u);
}

TEST(TheCantor, WithoutOpponentCardsOrAfterASkipTheDrawnCardsStay) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "no opponent card");
        // With 9 in row 4 there is an opponent card, so the offer comes and has to be skipped;
        // with 9 in row 1 there is none, and the play must end without any input.
        auto s = ScenarioOf("TheCantor", skip ? "4: 9" : "1: 9");
        s->Play(kScriptedCardID);
        if (skip) {
            EXPECT_EQ(s->Offered().size(), 2u);
            EXPECT_TRUE(s->Skip());
        }
        EXPECT_TRUE(s->Ends());
        EXPECT_EQ(s->Row(2).size(), 2u);
        // The row size alone could not tell an exchange from none, since an exchange keeps it at
        // two; the host's messages can.
        EXPECT_EQ(Count(s->HostSentTypes(), "SwapCommCardsAction"), 0u);
    }
}

// 3.1 and 11 are the brown cards. After 3.1 goes to row 4 for 9, and 11 for 10, no brown card is
// left that was not exchanged, so the play ends without a third offer.
TEST(TheHeretic, TwoBrownCardsGiveTwoExchangesAndTheThirdOffersNothing) {
    auto s = ScenarioOf("TheHeretic", "1: 3.1 | 2: 11 | 4: 9 10");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"3.1", "11"}));
    s->Pick("3.1");
    EXPECT_EQ(s->Offered(), (Names{"9", "10"}));
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"11"})) << "the exchanged brown card is not offered again";
    s->Pick("11");
    // 3.1 now stands in row 4 as well but is not a partner for the second exchange; only 10 is
    // left.
    EXPECT_EQ(s->Offered(), (Names{"10"}));
    s->Pick("10");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(4), (Names{"3.1", "11"}));
    EXPECT_EQ(Count(s->HostSentTypes(), "SwapCommCardsAction"), 2u);
}

// 5 changes places with 7 and 9 with 8. The frozen 6 stays in row 2 throughout, row 5 ends with 5
// and 9, and the draw lands in row 4, which was empty.
TEST(Transference, TwoDifferentRecruitsForTwoDifferentLoyalistsThenADraw) {
    auto s = ScenarioOf("Transference", "2: 5 6!f 9 | 5: 7 8");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5", "9"})) << "the frozen card counts for the play, never for a pick";
    s->Pick("5");
    s->Pick("7");
    EXPECT_EQ(s->Offered(), (Names{"9"})) << "the card brought in is not exchanged again";
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"8"}));
    s->Pick("8");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(5), (Names{"5", "9"}));
    EXPECT_EQ(s->Row(4).size(), 1u) << "the draw";
}

TEST(Rayven, WithOnlyRowsOneAndFourTheFirstExchangeIsLostAndTheSecondRuns) {
    auto s = ScenarioOf("Rayven", "1: 5 | 4: 6");
    s->Play(kScriptedCardID);
    // The first offer is already the one of the second exchange: the exchange that finds no cards
    // is passed over without asking for a pick.
    EXPECT_EQ(s->Offered(), (Names{"5"}));
    s->Pick("5");
    s->Pick("6");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(1), (Names{"6"}));
    EXPECT_EQ(s->Row(4).size(), 2u) << "the exchanged card and the draw";
}

// Three steps build on each other: the opponent card picked first decides which own row is
// offered, and the final drag takes the lowest of the neutral cards, 8 rather than 12.
TEST(RightHandMan, TheSecondBestOpponentCardForTheFacingOwnCardThenTheWeakestNeutralCard) {
    auto s = ScenarioOf("RightHandMan", "1: 9 | 2: 10 | 3: 12 8 | 4: 7 7.1 | 5: 5");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5"})) << "7, 7 and 5: the second-highest value is 5";
    s->Pick("5");
    EXPECT_EQ(s->Offered(), (Names{"9"})) << "the own row facing row 5";
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"8"}));
    s->Drop("8", 4);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(1), (Names{"5"}));
    EXPECT_EQ(s->Row(5), (Names{"9"}));
}

// No second-best value: no pick comes, so the exchange's later stages are lost, not stuck.
TEST(RightHandMan, OpponentCardsOfOneValueLoseTheExchangeAndTheFinalDragStillComes) {
    // 7 and 7.1 are copies with the same value, so there is no second value to rank. The first
    // offer is therefore the neutral 12 of the final drag.
    auto s = ScenarioOf("RightHandMan", "2: 10 | 3: 12 | 4: 7 7.1");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"12"}));
    s->Drop("12", 2);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "SwapCommCardsAction"), 0u);
}

// The play draws two cards and exchanges each in turn. The first may go to either side, so 9 and
// 10 are both offered; as it takes the opponent's 10, the second is left with the own 9 only.
TEST(Banishment, AfterAnExchangeWithTheOpponentTheSecondTakesAnOwnCard) {
    auto s = ScenarioOf("Banishment", "1: 9 | 5: 10");
    const Names drawn = TopOfDeck(*s);
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), drawn);
    s->Pick(drawn[0]);
    EXPECT_EQ(s->Offered(), (Names{"9", "10"}));
    s->Pick("10");
    EXPECT_EQ(s->Offered(), (Names{drawn[1]}));
    s->Pick(drawn[1]);
    EXPECT_EQ(s->Offered(), (Names{"9"}));
    s->Pick("9");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(5), (Names{drawn[0]}));
    EXPECT_EQ(s->Row(1), (Names{drawn[1]}));
}

TEST(Exfiltration, AnOpponentCardOfNineOrLessAlsoRevivesARandomAfterlifeCard) {
    struct Case {
        const char* board;
        const char* opponent;
        const char* own;
        size_t revived;
    };
    // 9.1 and 9 are blue; 10 and 2.1 black.
    for (const Case& c : {Case{"1: 9 | 5: 9.1 10", "9.1", "9", 1}, Case{"1: 2.1 | 5: 10", "10", "2.1", 0}}) {
        // In the first case only 9.1 is offered from row 5, as it shares the colour of the own 9
        // and 10 does not. Its value of 9 is just low enough, so one card comes back into row 2.
        // In the second case 10 is above the limit and row 2 stays empty.
        SCOPED_TRACE(c.board);
        auto s = ScenarioOf("Exfiltration", c.board);
        s->Play(kScriptedCardID);
        EXPECT_EQ(s->Offered(), (Names{c.opponent}));
        s->Pick(c.opponent);
        EXPECT_EQ(s->Offered(), (Names{c.own}));
        s->Pick(c.own);
        EXPECT_TRUE(s->Ends());
        EXPECT_EQ(s->Row(1), (Names{c.opponent}));
        EXPECT_EQ(s->Row(2).size(), c.revived);
    }
}

TEST(Exfiltration, PlayedOnTheAfterlifeAloneItEndsWithoutAnEffect) {
    auto s = ScenarioOf("Exfiltration", "1: 9 | 5: 10");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    // Comparing the whole list, not a count, shows that nothing was sent between the card's
    // arrival and its removal.
    EXPECT_EQ(s->HostSentTypes(), (Names{"InsertFactionCardAction", "RemoveFactionCard"}));
}

// 5 goes for 8, 6 for 9 and 7 for 10; the 10 won in the last exchange is then the one card offered
// for the drag into row 0.
TEST(Presha, TwoNeutralExchangesAndAnOpponentOneWhoseCardGoesToRowZero) {
    auto s = ScenarioOf("Presha", "1: 5 6 | 2: 7 | 3: 8 9 | 4: 10");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5", "6", "7"}));
    s->Pick("5");
    s->Pick("8");
    EXPECT_EQ(s->Offered(), (Names{"6", "7"})) << "the neutral card brought in stays out";
    s->Pick("6");
    // Row 3 holds 5 and 9 at this point, but 5 arrived by the first exchange and is left out.
    EXPECT_EQ(s->Offered(), (Names{"9"}));
    s->Pick("9");
    s->Pick("7");
    s->Pick("10");
    EXPECT_EQ(s->Offered(), (Names{"10"}));
    s->Drop("10", 0);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(0), (Names{"10"}));
}

}  // namespace
