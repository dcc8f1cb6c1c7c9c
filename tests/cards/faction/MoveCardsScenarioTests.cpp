// Scenarios of the cards whose whole effect is to move community cards: the host plays, drags
// what is offered, and both clients agree after every move.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "tests/cards/faction/ScenarioCards.h"

using namespace kyx::test;

namespace {

TEST(WickedSoul, ANeutralCardToRowOneThenAnOptionalPushToRowFour) {
    auto s = ScenarioOf("WickedSoul", "1: 5 | 2: 6 | 3: 7 8!f | 4: 9");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"7"})) << "the frozen neutral card stays";
    s->Drop("7", 1);
    // The 7 has joined row 1 behind the 5 and may be pushed on at once: the second move does not
    // exclude the card just moved.
    EXPECT_EQ(s->Offered(), (Names{"5", "7", "6"}));
    EXPECT_TRUE(s->Skip());
    EXPECT_TRUE(s->Ends());
}

TEST(WickedSoul, WithNoMovableNeutralCardThePushIsStillOffered) {
    auto s = ScenarioOf("WickedSoul", "2: 6 | 3: 8!f");
    s->Play(kScriptedCardID);
    // The frozen 8 leaves the first move without a candidate, so it is passed over without waiting
    // for a skip and the push is the first offer.
    EXPECT_EQ(s->Offered(), (Names{"6"}));
    s->Drop("6", 4);
    EXPECT_EQ(s->Row(4), (Names{"6"}));
    EXPECT_TRUE(s->Ends());
}

TEST(WitnessProtection, TheSoleOtherCardOfTheOriginRowFollowsWithoutAShuffle) {
    auto s = ScenarioOf("WitnessProtection", "1: 5 | 2: 6 7 | 4: 9");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5", "6", "7"}));
    s->Drop("6", 6);
    // Row 2 held 6 and 7. With the 6 gone only one candidate is left, so there is nothing to draw
    // at random; the 5 of row 1 is no candidate because it is not from the origin row.
    EXPECT_EQ(s->Offered(), (Names{"7"}));
    s->Drop("7", 0);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 0u);
}

TEST(WitnessProtection, ARandomCardOfTheOriginRowIsPickedByAShuffleBothClientsShow) {
    auto s = ScenarioOf("WitnessProtection", "1: 5 9 11 | 2: 6");
    s->Play(kScriptedCardID);
    s->Drop("5", 0);
    // The dragged 5 leaves 9 and 11 in row 1, and the shuffle narrows them to one before the
    // offer. Either is a valid result, so the test follows the card it is given instead of naming
    // one.
    const Names follower = s->Offered();
    ASSERT_EQ(follower.size(), 1u);
    EXPECT_TRUE(follower[0] == "9" || follower[0] == "11");
    s->Drop(follower[0], 0);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 1u);
}

TEST(WitnessProtection, WithNoMovableOwnCardItMakesThreeLostStagesAndFinishes) {
    // The 5 is frozen and the 9 belongs to the opponent, so the first move has no candidate, and
    // the later stages have no origin row to work from.
    auto s = ScenarioOf("WitnessProtection", "1: 5!f | 4: 9");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->HostSentTypes(), (Names{"InsertFactionCardAction", "RemoveFactionCard"}));
}

// The three colour moves: the movable inner cards of the colour into row 0; none: no move.
TEST(Promotion, CloakAndDaggerAndAscensionMoveACardOfTheirColourToRowZero) {
    struct Case {
        const char* className;
        Names offered;
    };
    for (const Case& c :
         {Case{"Promotion", {"7.1"}}, Case{"CloakAndDagger", {"2.1", "10"}}, Case{"Ascension", {"3.1"}}}) {
        SCOPED_TRACE(c.className);
        // One board serves all three cards. It holds a 7 that is already in row 0 and an 11 that
        // is frozen, and neither may appear in an offer.
        auto s = ScenarioOf(c.className, "0: 7 | 1: 2.1 3.1 | 3: 7.1 10 11!f");
        s->Play(kScriptedCardID);
        EXPECT_EQ(s->Offered(), c.offered);
        // One drop ends the play even for CloakAndDagger, whose second candidate, the 10, stays
        // where it is.
        s->Drop(c.offered.front(), 0);
        EXPECT_TRUE(s->Ends());
    }
}

// A card whose whole effect is one move is not offered when nothing could make that move.
TEST(MoveCards, ACardWithNothingToMoveIsNotPlayable) {
    struct Case {
        const char* className;
        const char* board;
        bool playable;
    };
    // The refused boards each lack one condition: the wrong side, a frozen card, the wrong colour
    // or a card already in row 0. The board "3: 7.1" suits Promotion and not CloakAndDagger, so
    // the answer depends on the card's colour and not just on a filled neutral row.
    const Case cases[] = {
        {"TheAlliedSoldier", "3: 2.1 | 4: 5", true},
        {"TheAlliedSoldier", "3: 2.1 | 5: 6", true},
        {"TheAlliedSoldier", "2: 5 | 3: 2.1", false},  // only the own recruits
        {"TheAlliedSoldier", "4: 5!f | 5: 6!f", false},
        {"Ascension", "1: 2.1 | 3: 3.1", true},
        {"Ascension", "1: 2.1 | 3: 11!f", false},
        {"Ascension", "0: 3.1", false},  // not in an inner row
        {"Promotion", "3: 7.1", true},
        {"CloakAndDagger", "3: 7.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Playable(c.className, c.board), c.playable) << c.className << " on " << c.board;
    // Offered no more, it stays in the hand instead of being used up.
    auto s = ScenarioOf("TheAlliedSoldier", "2: 5 | 3: 2.1");
    // The 5 is in the own row 2 and the 2.1 is neutral, so the play is refused before a card is
    // put in play, and both clients must still hold the same state.
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Playing(), nullptr);
    EXPECT_TRUE(s->Agree("after the refused play"));
}

TEST(TheAlliedSoldier, AnOpponentCardOfRowsFourAndFiveToRowZero) {
    auto s = ScenarioOf("TheAlliedSoldier", "3: 2.1 | 4: 5 | 5: 6 7!f");
    s->Play(kScriptedCardID);
    // Rows 4 and 5 are pooled into one offer. The neutral 2.1 is on the wrong row and the 7 is
    // frozen.
    EXPECT_EQ(s->Offered(), (Names{"5", "6"}));
    s->Drop("6", 0);
    EXPECT_EQ(s->Row(0), (Names{"6"}));
    EXPECT_TRUE(s->Ends());
}

TEST(TheMessenger, ThreeRecruitsAreDealtTwoToTheOwnRowAndOneToTheOpponents) {
    auto s = ScenarioOf("TheMessenger", "2: 5 6 | 4: 7 8!f");
    s->Play(kScriptedCardID);
    // The card asks for no pick or drop, so the match is run on until the play is over; the bound
    // of 4000 makes a play that hangs fail instead of looping.
    ASSERT_TRUE(s->match.RunUntil([&] { return s->PlayOver(); }, 4000));
    EXPECT_TRUE(s->Agree("after the deal"));
    // The movable recruits of both sides, 5, 6 and 7, form one pool of three. Two go to row 2 and
    // one joins the frozen 8 in row 4, so both rows end with 2. Which card lands where is random,
    // hence the sizes.
    EXPECT_EQ(s->Row(2).size(), 2u);
    EXPECT_EQ(s->Row(4).size(), 2u) << "the frozen recruit stays and one dealt card joins it";
    EXPECT_EQ(Count(s->HostSentTypes(), "EvenDealShuffleAction"), 1u);
}

TEST(Liquidation, EachNegativeCardAloneToALoyalistsRowThenARandomRecruitIntoRowTwo) {
    auto s = ScenarioOf("Liquidation", "1: 5 | 3: 6 7 | 4: 9 10");
    // Default values are positive, so negative ones have to be set by hand. The 0 tests the
    // border: it must not count as negative.
    const std::pair<const char*, int> values[] = {{"5", -2}, {"6", -1}, {"7", 0}};
    for (kyx::test::MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [&] {
            for (const auto& [card, value] : values) {
                CommunityCard* found = s->Card(card);
                // The name leads to the host's card, so the guest's own copy is looked up by the
                // same cardID. Changing the host's card twice would leave the guest with the old
                // value.
                if (client != &s->host()) found = client->board().GetCommunityCardFromID(found->cardID);
                found->statusManager.Add<ChangeValueStatus>(nullptr, static_cast<float>(value));
                found->statusManager.UpdateStatus();
            }
        });
    // Agreement is asserted before the play, so that a later difference comes from the card and
    // not from this setup.
    ASSERT_TRUE(s->Agree("after the values were set"));
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"5"})) << "one card at a time, even in its own row 1";
    s->Drop("5", 1);
    EXPECT_EQ(s->Offered(), (Names{"6"})) << "a card of value 0 is not negative";
    s->Drop("6", 5);
    // The recruits left are 9 and 10 in row 4. The shuffle picks one of them, so the test reads
    // which it was before dropping it.
    const Names pick = s->Offered();
    ASSERT_EQ(pick.size(), 1u);
    s->Drop(pick[0], 2);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 1u);
}

TEST(AdvanceYourCause, SkippingTheFirstOpponentMoveLeavesBothOwnMoves) {
    auto s = ScenarioOf("AdvanceYourCause", "2: 5 6 | 5: 7 8");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"7", "8"}));
    EXPECT_TRUE(s->Skip());
    // One skip withdraws both opponent moves, but it does not end the play: the own recruits are
    // offered next.
    EXPECT_EQ(s->Offered(), (Names{"5", "6"})) << "the second opponent move is not offered";
    s->Drop("5", 1);
    EXPECT_EQ(s->Offered(), (Names{"6"}));
    s->Drop("6", 1);
    // Cards join the end of a row, so the order is the order of the drops.
    EXPECT_EQ(s->Row(1), (Names{"5", "6"}));
    EXPECT_TRUE(s->Ends());
}

TEST(Nocturne, AnOpponentRecruitToRowZeroThenAnOptionalPush) {
    auto s = ScenarioOf("Nocturne", "1: 5 | 4: 7");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"7"}));
    s->Drop("7", 0);
    // The 7 now lies in row 0, which the push does not reach, so the own 5 is the sole candidate.
    EXPECT_EQ(s->Offered(), (Names{"5"}));
    s->Drop("5", 4);
    EXPECT_TRUE(s->Ends());
}

TEST(Flyx, FiveNeutralCardsGiveTwoPairsAndTheLastIsLeft) {
    auto s = ScenarioOf("Flyx", "3: 2.1 3.1 4.1 5 6");
    s->Play(kScriptedCardID);
    // A pair is one card to row 2 and one to row 4, so the drops alternate between these rows.
    // Five cards make two whole pairs, which is four drops.
    EXPECT_EQ(s->Offered().size(), 5u);
    s->Drop("2.1", 2);
    EXPECT_EQ(s->Offered(), (Names{"3.1", "4.1", "5", "6"}));
    s->Drop("3.1", 4);
    s->Drop("4.1", 2);
    s->Drop("5", 4);
    EXPECT_TRUE(s->Ends());
    // No pair can be made from a single card, so the 6 is not offered.
    EXPECT_EQ(s->Row(3), (Names{"6"}));
}

TEST(Flyx, WithOneMovableNeutralCardItFinishesAtOnce) {
    // The frozen 3.1 does not count, and one movable card is short of a pair.
    auto s = ScenarioOf("Flyx", "3: 2.1 3.1!f");
    s->Play(kScriptedCardID);
    EXPECT_TRUE(s->Ends());
}

TEST(VoicelessSorrow, ThreeRecruitsAreOfferedWithoutAShuffleThenANeutralCardToRowZero) {
    auto s = ScenarioOf("VoicelessSorrow", "4: 5 6 7");
    s->Play(kScriptedCardID);
    // Exactly three recruits are all candidates, so no random choice is needed. From four on, as
    // in the next test, a shuffle selects three.
    EXPECT_EQ(s->Offered(), (Names{"5", "6", "7"}));
    s->Drop("6", 3);
    EXPECT_EQ(s->Offered(), (Names{"5", "7"}));
    EXPECT_TRUE(s->Skip());
    // The skip ends the recruit moves alone. The 6 dropped into row 3 is by now the only neutral
    // card, so it is what the final move offers.
    EXPECT_EQ(s->Offered(), (Names{"6"})) << "after a skip the final move still comes";
    s->Drop("6", 0);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 0u);
}

TEST(VoicelessSorrow, FourRecruitsAreShuffledAndThreeOfThemOffered) {
    auto s = ScenarioOf("VoicelessSorrow", "4: 5 6 7 8");
    s->Play(kScriptedCardID);
    // Which three are offered is random, so the number is checked. The shuffle has been sent by
    // the time the offer stands.
    const Names offered = s->Offered();
    EXPECT_EQ(offered.size(), 3u);
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 1u);
}

TEST(Quattro, FourDifferentCardsMoveOneRowEachInTheBlinkModeThenTheModeIsNormal) {
    auto s = ScenarioOf("Quattro", "1: 2.1 | 2: 3.1 | 3: 4.1 5 | 4: 6");
    s->Play(kScriptedCardID);
    // The mode is checked while the card waits for its first drag, since it has to be in force
    // before any card moves.
    s->match.With(s->host(),
                  [] { EXPECT_EQ(CardHooks::Get().CurrentEffectMode(), EffectMode::QuattroEffect); });
    EXPECT_EQ(s->Offered(), (Names{"2.1", "3.1", "4.1", "5", "6"}));
    // Each drop goes to a neighbouring row: 3.1 from 2 to 3, 4.1 from 3 to 2, 5 from 3 to 4 and 6
    // from 4 to 5. The 2.1 stays put, because four moves use up the effect.
    s->Drop("3.1", 3);
    EXPECT_EQ(s->Offered(), (Names{"2.1", "4.1", "5", "6"})) << "a moved card is not offered again";
    s->Drop("4.1", 2);
    s->Drop("5", 4);
    s->Drop("6", 5);
    EXPECT_TRUE(s->Ends());
    // The mode must be back to normal once the play ends, or it would carry over to the moves of
    // later cards.
    s->match.With(s->host(), [] { EXPECT_EQ(CardHooks::Get().CurrentEffectMode(), EffectMode::Normal); });
}

TEST(DeucesWild, OneCardTwoRowsThenTwoOtherCardsOneRowEach) {
    auto s = ScenarioOf("DeucesWild", "1: 2.1 | 3: 4.1 | 4: 6");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"2.1", "4.1", "6"}));
    s->Drop("2.1", 0);  // two rows towards row 0 stop on row 0
    EXPECT_EQ(s->Row(0), (Names{"2.1"}));
    // The card of the first move is excluded from the other two, which go one row each: 4.1 from 3
    // to 2, then 6 from 4 to 5.
    EXPECT_EQ(s->Offered(), (Names{"4.1", "6"}));
    s->Drop("4.1", 2);
    EXPECT_EQ(s->Offered(), (Names{"6"}));
    s->Drop("6", 5);
    EXPECT_TRUE(s->Ends());
}

TEST(Diabolist, TwoLoyalistsToRowTwoThenBothTiedHighestNeutralCardsAreOffered) {
    auto s = ScenarioOf("Diabolist", "1: 2.1 | 3: 9 12 12.1 | 5: 6");
    s->Play(kScriptedCardID);
    // Loyalists of both sides, from rows 1 and 5, share one offer, and both drops go to row 2.
    EXPECT_EQ(s->Offered(), (Names{"2.1", "6"}));
    s->Drop("2.1", 2);
    s->Drop("6", 2);
    // 12 and 12.1 tie for the highest value, so the player chooses between them; the 9 is lower
    // and is left out.
    EXPECT_EQ(s->Offered(), (Names{"12", "12.1"}));
    s->Drop("12.1", 5);
    EXPECT_TRUE(s->Ends());
}

TEST(Infiltration, TwoOwnRecruitsIntoAlliesRowsTheSecondOptional) {
    auto s = ScenarioOf("Infiltration", "2: 5 6");
    s->Play(kScriptedCardID);
    s->Drop("5", 6);
    EXPECT_EQ(s->Offered(), (Names{"6"}));
    // The first move had to be made; here the skip stands for the second, so the 6 stays in row 2
    // and the play ends.
    EXPECT_TRUE(s->Skip());
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(6), (Names{"5"}));
}

TEST(InsideJob, ARandomCardOfTheChosenOpponentRowComesToTheOwnRowOfItsKind) {
    auto s = ScenarioOf("InsideJob", "4: 5 6 | 5: 7");
    s->Play(kScriptedCardID);
    // In this step the offer lists row numbers, not cards, and is answered with PickRow. Both
    // opponent rows are filled, so there is a real choice.
    EXPECT_EQ(s->Offered(), (Names{"4", "5"}));
    s->PickRow(4);
    const Names pick = s->Offered();
    ASSERT_EQ(pick.size(), 1u);
    // The shuffle picked 5 or 6 from the opponent's recruits in row 4, so the card belongs in the
    // own recruits' row 2.
    s->Drop(pick[0], 2);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(Count(s->HostSentTypes(), "CardShuffleAction"), 1u);
}

TEST(InsideJob, WithLoyalistsOnlyNoRowChoiceAndThePickLandsInRowOne) {
    auto s = ScenarioOf("InsideJob", "5: 7");
    s->Play(kScriptedCardID);
    // Row 5 is the one filled opponent row, so the row step is left out and its single card is
    // offered directly. As a loyalist it goes to row 1, where a recruit would go to row 2.
    EXPECT_EQ(s->Offered(), (Names{"7"}));
    s->Drop("7", 1);
    EXPECT_TRUE(s->Ends());
}

}  // namespace
