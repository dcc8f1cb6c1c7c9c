// Scenarios of the cards that change values or colours of community cards or copy them: the host
// picks, and both clients agree after every move.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/MatchHub.h"
#include "tests/cards/faction/ScenarioCards.h"
#include "tests/support/TestCards.h"

using namespace kyx::test;

namespace {

// Returns the number itself, so a value taken before a play can be compared with the one after it.
int ValueOf(CardScenario& s, const std::string& card) {
    return s.Card(card)->properties.value;
}

// The same status on one card of both boards (board-text card n copy c).
template <class Status>
void GiveBoth(CardScenario& s, int n, int copy, FactionCard* father, float number) {
    // Each client has its own board and its own card object, so the card is looked up again for
    // each of them. A status given to one side only would make the boards differ, which the Agree
    // call at the end checks.
    for (kyx::test::MatchClient* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            CommunityCard* card = client->board().GetCommunityCardFromID(kyx::test::CardId(n, copy));
            card->statusManager.Add<Status>(father, number);
            // Add comes first and the update second, so that the new status is part of the value
            // when the boards are compared and the play begins.
            card->statusManager.UpdateStatus();
        });
    s.Agree("after the statuses were given");
}

TEST(Whitestreak, UpToThreeDifferentOwnCardsGainARandomOneToEighteenAndASkipEndsIt) {
    auto s = ScenarioOf("Whitestreak", "0: 7 | 1: 5 | 2: 6 | 4: 9");
    s->Play(kScriptedCardID);
    // 7 in row 0 and 9 in row 4 are on the board to show that they are left out: only rows 1 and 2
    // count as own.
    EXPECT_EQ(s->Offered(), (Names{"5", "6"}));
    s->Pick("5");
    EXPECT_EQ(s->Offered(), (Names{"6"})) << "a card gains once";
    EXPECT_TRUE(s->Skip());
    EXPECT_TRUE(s->Ends());
    // The gain is random, so only its range can be tested: 5 + 1 = 6 at least and 5 + 18 = 23 at
    // most.
    EXPECT_GE(ValueOf(*s, "5"), 6);
    EXPECT_LE(ValueOf(*s, "5"), 23);
    EXPECT_EQ(ValueOf(*s, "6"), 6);
}

TEST(Whitestreak, WithOnlyProtectedOwnCardsNothingChanges) {
    auto s = ScenarioOf("Whitestreak", "1: 5!p | 2: 6!p");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    // With no card to offer, the host sends just the insertion and the removal of the faction
    // card, and no pick is awaited.
    EXPECT_EQ(s->HostSentTypes(), (Names{"InsertFactionCardAction", "RemoveFactionCard"}));
}

TEST(TheGhostCipher, TheValuesAreExchangedAndTheDifferenceChoosesTheRowOfTheKill) {
    struct Case {
        const char* board;
        const char* own;
        const char* opponent;
        int killRow;
        size_t shuffles;
    };
    // 6 and 15 differ by 9: a random card of row 4; 5 and 15 by 10: the only card of row 2.
    for (const Case& c : {Case{"1: 6 | 4: 15 5 7", "6", "15", 4, 1}, Case{"2: 5 | 5: 15", "5", "15", 2, 0}}) {
        SCOPED_TRACE(c.board);
        auto s = ScenarioOf("TheGhostCipher", c.board);
        // Both values and the row's size are taken before the play, because the play swaps the
        // values and may then remove one of the two cards.
        const int ownValue = ValueOf(*s, c.own), opponentValue = ValueOf(*s, c.opponent);
        const size_t inRow = s->Row(c.killRow).size();
        s->Play(kScriptedCardID);
        s->Pick(c.own);
        s->Pick(c.opponent);
        EXPECT_TRUE(s->Ends());
        EXPECT_EQ(s->Row(c.killRow).size(), inRow - 1);
        // A shuffle is sent only where there is a choice: row 4 has three cards to draw from, row
        // 2 a single one.
        EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), c.shuffles);
        // The kill may hit one of the two exchanged cards, so the check reads the one outside the
        // kill row. In the first case 15 may be gone from row 4, but 6 in row 1 must now be worth
        // 15. In the second case 5 is certainly gone, and 15 in row 5 must now be worth 5.
        if (c.killRow == 4) {
            EXPECT_EQ(ValueOf(*s, c.own), opponentValue);
        } else {
            EXPECT_EQ(ValueOf(*s, c.opponent), ownValue);
        }
    }
}

TEST(Absorption, WithOneOpponentCardTheSecondOfferIsDroppedAndTheOwnCardGainsItsValue) {
    auto s = ScenarioOf("Absorption", "1: 5 | 4: 9");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"9"}));
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"5"}));
    s->Pick("5");
    EXPECT_TRUE(s->Ends());
    // 5 + 9 = 14. The opponent card gives its value without losing it, so 9 stays 9.
    EXPECT_EQ(ValueOf(*s, "5"), 14);
    EXPECT_EQ(ValueOf(*s, "9"), 9);
}

// The two picks are separate steps with fixed results, so a skip uses up the step to zero: the
// next pick, even of the same 9, is set to 10.
TEST(Amnesia, TheFirstPickGoesToZeroAndTheSecondToTenUnlessTheFirstWasSkipped) {
    {
        auto s = ScenarioOf("Amnesia", "1: 5 | 4: 9");
        s->Play(kScriptedCardID);
        s->Pick("9");
        EXPECT_EQ(s->Offered(), (Names{"5", "9"})) << "the card set to 0 may be picked again";
        s->Pick("5");
        EXPECT_TRUE(s->Ends());
        EXPECT_EQ(ValueOf(*s, "9"), 0);
        EXPECT_EQ(ValueOf(*s, "5"), 10);
    }
    auto s = ScenarioOf("Amnesia", "1: 5 | 4: 9");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Skip());
    s->Pick("9");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "9"), 10);
}

TEST(OathOfMending, TheChosenCardIsCopiedTwiceAndTheCopiesTurnBlue) {
    struct Case {
        const char* board;
        int row;
        size_t colourChanges;
    };
    // 5 is red; 9 is blue already, so its copies need no change.
    for (const Case& c : {Case{"2: 5 | 4: 9.1", 2, 2}, Case{"4: 9", 4, 0}}) {
        SCOPED_TRACE(c.board);
        auto s = ScenarioOf("OathOfMending", c.board);
        s->Play(kScriptedCardID);
        s->PickRow(c.row);
        EXPECT_TRUE(s->Ends());
        // The chosen card and its two copies. With the red 5 both copies need a colour change,
        // hence two messages; with 9 there are none.
        EXPECT_EQ(s->Row(c.row).size(), 3u);
        EXPECT_EQ(Count(s->HostSentTypes(), "DupeCommCardAction"), 2u);
        EXPECT_EQ(Count(s->HostSentTypes(), "ChangeColorAction"), c.colourChanges);
    }
}

// A row holding only protected cards is offered, but there is nothing to copy: the play ends.
TEST(OathOfMending, ARowOfProtectedCardsEndsThePlayWithoutAChange) {
    auto s = ScenarioOf("OathOfMending", "2: 5!p");
    s->Play(kScriptedCardID);
    // The names offered here are rows, not cards: "2" is row 2, whose only card is 5.
    EXPECT_EQ(s->Offered(), (Names{"2"}));
    s->PickRow(2);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(2), (Names{"5"}));
}

// The gains belong to the order of the picks, not to the side of the card: 9 + 8 = 17 first, then
// 5 + 7 = 12. The second offer leaves out the card that has already gained.
TEST(SleeperCell, TheFirstPickGainsEightAndASecondDifferentCardSeven) {
    auto s = ScenarioOf("SleeperCell", "1: 5 | 4: 9");
    s->Play(kScriptedCardID);
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"5"}));
    s->Pick("5");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "9"), 17);
    EXPECT_EQ(ValueOf(*s, "5"), 12);
}

// 11 in row 5 is not offered. After the skip 9 has dropped to 4, and 10 keeps its value though it
// was on offer.
TEST(SpokenWord, DifferentCardsOfRowFourLoseFiveAndASkipEndsTheOffers) {
    auto s = ScenarioOf("SpokenWord", "4: 9 10 | 5: 11");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"9", "10"}));
    s->Pick("9");
    EXPECT_EQ(s->Offered(), (Names{"10"}));
    EXPECT_TRUE(s->Skip());
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "9"), 4);
    EXPECT_EQ(ValueOf(*s, "10"), 10);
}

TEST(Mole, OnlyCardsWorthOneToNineAreOfferedAndThePickIsMadeNegative) {
    auto s = ScenarioOf("Mole", "1: 5 10 | 3: 9 | 4: 2.1 6");
    // Sets 6 to 0, just below the range, while 10 lies just above it. The offer thus shows both
    // edges, with 9 as the highest value still allowed.
    GiveBoth<ChangeValueStatus>(*s, 6, 0, nullptr, 0);
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5", "9", "2.1"}));
    s->Pick("9");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "9"), -9);
}

// Three changed cards, of which one qualifies. 5 now reads 8. 6 is doubled, but by a lasting card,
// and is left out. 7 goes up by 3 and down by 3, so it carries statuses yet stands at its starting
// value.
TEST(Reformer, OnlyACardChangedByAFactionEffectAwayFromItsStartIsOffered) {
    auto s = ScenarioOf("Reformer", "1: 5 6 7");
    LastingStandIn lasting;
    GiveBoth<ChangeValueStatus>(*s, 5, 0, nullptr, 8);
    GiveBoth<MultiplyValueStatus>(*s, 6, 0, &lasting, 2);
    GiveBoth<AddToValueStatus>(*s, 7, 0, nullptr, 3);
    GiveBoth<AddToValueStatus>(*s, 7, 0, nullptr, -3);
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5"}));
    s->Pick("5");
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "5"), 5);
}

// The protected 10 cannot be copied, so 9 is the only candidate and is copied twice: 2 + 2 = 4
// cards. With one candidate nothing is left to chance, hence no shuffle.
TEST(Reinforcements, TheOnlyUnprotectedCardOfTheChosenRowIsCopiedTwice) {
    auto s = ScenarioOf("Reinforcements", "2: 5 | 4: 9 10!p");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"2", "4"}));
    s->PickRow(4);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(4).size(), 4u);
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 0u);
}

// Copy numbers are one digit: the ninth copy is the last, the next request changes nothing.
TEST(Reinforcements, CopiesStopAtTheNinthAndThePlayStillEnds) {
    auto s = ScenarioOf("Reinforcements", "2: 5");
    for (kyx::test::MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [&] {
            // The counter is raised on both clients, since each has its own card table. Entries
            // carry the ID without the copy digit, so "0" is appended to compare them with the ID
            // of the first card.
            for (CommunityCardValues& entry : MatchHub::Get()->CommunityCards())
                if (entry.cardID + "0" == kyx::test::CardId(5)) entry.currentNumberOfCopies = 9;
        });
    s->Play(kScriptedCardID);
    s->PickRow(2);
    EXPECT_TRUE(s->Ends());
    // Of the two copies asked for, the first takes number 9 and the second finds no number left.
    EXPECT_EQ(s->Row(2), (Names{"5", "5.9"}));
}

// 5 and 6 are exactly the two cards to copy, so no random choice is needed: 3 + 2 = 5 cards in the
// row, the protected 7 among them.
TEST(DeepCover, TwoUnprotectedCardsOfRowTwoAreEachCopiedOnceWithoutAShuffle) {
    auto s = ScenarioOf("DeepCover", "2: 5 6 7!p");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(2).size(), 5u);
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 0u);
    EXPECT_EQ(Count(s->HostSentTypes(), "DupeCommCardAction"), 2u);
}

// Without the protection there are three candidates for two copies, and one shuffle decides which
// are taken. The row's size is the same either way, so the shuffle count is what tells the cases
// apart.
TEST(DeepCover, BeyondTwoCardsTheTwoCopiedAreChosenByAShuffle) {
    auto s = ScenarioOf("DeepCover", "2: 5 6 7");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(2).size(), 5u);
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 1u);
}

TEST(PledgeofFortune, RowTwoGainsOneAndRowOneTwoProtectedCardsAside) {
    auto s = ScenarioOf("PledgeofFortune", "1: 5 6!p | 2: 7");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    // 7 + 1 = 8 in row 2 and 5 + 2 = 7 in row 1; the protected 6 shares row 1 and gains nothing.
    EXPECT_EQ(ValueOf(*s, "7"), 8);
    EXPECT_EQ(ValueOf(*s, "5"), 7);
    EXPECT_EQ(ValueOf(*s, "6"), 6);
}

TEST(HostileTakeover, AChosenValueOfMinusFourReducesTheOpponentCardByFourThenItGoesToRowSix) {
    auto s = ScenarioOf("HostileTakeover", "1: 5 | 4: 9");
    // A negative own value shows that the size of the number is what counts: 9 must fall by 4 to
    // 5, not rise to 13. The own card keeps its -4.
    GiveBoth<ChangeValueStatus>(*s, 5, 0, nullptr, -4);
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5", "9"}));
    s->Pick("5");
    EXPECT_EQ(s->Offered(), (Names{"9"}));
    s->Pick("9");
    // The same 9 is offered again, this time for the drag that moves it to row 6.
    EXPECT_EQ(s->Offered(), (Names{"9"}));
    s->Drop("9", 6);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(ValueOf(*s, "9"), 5);
    EXPECT_EQ(ValueOf(*s, "5"), -4);
}

}  // namespace
