// Scenarios of the kill cards, played by the host with the guest replaying every echoed step.
// Default catalogue card n is worth n; its colour runs blue, black, brown, green, red, orange,
// gray, purple from card 1 (and again from 9). The neutral row starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "tests/cards/faction/KillScenario.h"

using namespace kyx::test;

namespace {

// The kill strings the host sent since the play began, with their mode field.
Cards KillModes(CardScenario& s) {
    // The mode is whatever follows the last slash of a kill string. The result keeps the sending
    // order and one entry per kill, so two kills of the same mode give two equal entries.
    Cards modes;
    const auto& sent = s.host().hub.sent;
    for (const std::string& wire : sent)
        if (wire.find("/CardKillAction/") != std::string::npos)
            modes.push_back(wire.substr(wire.rfind('/') + 1));
    return modes;
}

TEST(Rabbit, KillsAPickedUnprotectedCardOfTheInnerRows) {
    GameCardScenario s("01-1-012");
    s.SetBoard("0: 9 | 2: 5 | 4: 7");
    s.Play();
    // The board text names no row 3, so the starting neutral cards 2, 3 and 4 still lie there and
    // are offered between the 5 of row 2 and the 7 of row 4.
    EXPECT_EQ(s.Offered(), (Cards{"5", "2", "3", "4", "7"})) << "row scan order; row 0 protects";
    s.Pick("7");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(-1), "7"));
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "CardKillAction", "RemoveFactionCard"}));
}

TEST(BishopStrike, TwoMaleKillsWithinEighteenPoints) {
    GameCardScenario s("01-3-006", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 10 | 4: 9 8 | 5: 11");
    // The sexes must be set before the play, because the first offer already filters on them. The
    // neutral cards are given none here and do not appear in the offer.
    for (const char* male : {"10", "8", "11"}) s.SetSex(male, Sex::male);
    s.SetSex("9", Sex::female);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"10", "8", "11"}));
    s.Pick("10");
    // 18 - 10 leaves 8 points: the 8 fits exactly and the 11 does not. The 9 is out for its sex,
    // whatever its value.
    EXPECT_EQ(s.Offered(), (Cards{"8"})) << "after 10 points only males worth 8 or less";
    s.Pick("8");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(-1), "10") && Has(s.At(-1), "8"));
}

TEST(VirginStrike, OffersOnlyFemaleCards) {
    GameCardScenario s("01-2-009", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 10 | 4: 9 12");
    s.SetSex("10", Sex::male);
    s.SetSex("9", Sex::female);
    s.SetSex("12", Sex::female);
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"9", "12"}));
    s.Pick("12");
    // 12 + 9 = 21 is over the limit, so the second kill has no target and the play ends without
    // another pick or a skip.
    EXPECT_TRUE(s.Offered().empty()) << "9 would pass 18 points with 12";
    ASSERT_TRUE(s.Ends());
}

TEST(DarkScar, TwoShootingKillsThenANeutralCardIntoRowOne) {
    GameCardScenario s("01-2-001", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 7");
    s.Play();
    s.Pick("5");
    s.Pick("7");
    // The 3 is one of the starting neutral cards; the board text leaves row 3 alone so that this
    // last step has something to move.
    s.Drop("3", 1);
    ASSERT_TRUE(s.Ends());
    // The mode is the part of the kill string that tells these kills from Azrael's, which carry 3.
    EXPECT_EQ(KillModes(s), (Cards{"2", "2"}));
    EXPECT_TRUE(Has(s.At(1), "3"));
}

TEST(Azrael, TwoHammerKillsThenARevivedCardDraggedIntoAnAlliesRow) {
    GameCardScenario s("01-3-001", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 7");
    s.Play();
    s.Pick("5");
    s.Pick("7");
    // The size is asserted first because front() on an empty row would be undefined. The name has
    // to be read before the drop, which takes the card off row 7.
    ASSERT_EQ(s.At(7).size(), 1u) << "a dead card waits on the staging area";
    const std::string revived = s.At(7).front();
    s.Drop(revived, 6);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(KillModes(s), (Cards{"3", "3"}));
    EXPECT_TRUE(Has(s.At(6), revived));
}

TEST(Blowback, TheWeakestDeadCardComesBackIntoARecruitsRow) {
    GameCardScenario s("02-4-002", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 7");
    s.Play();
    s.Pick("7");
    // The 7 killed a moment ago is already among the dead when the weakest is chosen, next to the
    // leaders 16 and 1 that start in the afterlife.
    EXPECT_EQ(s.At(7), (Cards{"1"})) << "1 is the lowest of 16, 1 and 7";
    s.Drop("1", 2);
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(2), "1"));
}

TEST(Blowback, WithNothingToKillOrReviveItOnlyFinishes) {
    GameCardScenario s("02-4-002", LeaderCards::InTheAfterlife);
    // Each client keeps its own board, so both lists are emptied; clearing one alone would leave
    // the host and the guest with different dead cards. No board is set, so neutral cards 2, 3 and
    // 4 are present and are passed over by the kill.
    s.match.With(s.host(), [&] { s.host().board().afterlifeCards.clear(); });
    s.match.With(s.guest(), [&] { s.guest().board().afterlifeCards.clear(); });
    s.Play();
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
}

TEST(SacrificialLamb, KillsACardWorthEightOrLessThenRevivesADeadCard) {
    GameCardScenario s("03-1-002", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 12");
    s.Play();
    // This checks the value limit alone. The rest of the offer is left open, since low neutral
    // cards lie on the board too.
    EXPECT_FALSE(Has(s.Offered(), "12"));
    s.Pick("5");
    ASSERT_EQ(s.At(7).size(), 1u);
    const std::string revived = s.At(7).front();
    s.Drop(revived, 4);
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(4), revived));
}

TEST(LowHangingFruit, TheWeakestCardOfRowFiveDiesAndADeadCardJoinsRowTwo) {
    GameCardScenario s("02-4-019", LeaderCards::InTheAfterlife);
    s.SetBoard("5: 9 6 6.1 | 6: 5");
    s.Play();
    ASSERT_TRUE(s.Ends());
    // 6 and 6.1 tie below 9, and the earlier one dies. It is then a dead card itself and may be
    // the one revived into row 2, so both places are accepted. The 5 in row 6 is weaker but lies
    // outside the row searched.
    EXPECT_TRUE(Has(s.At(-1), "6") || Has(s.At(2), "6")) << "equal values keep the earlier card";
    EXPECT_TRUE(Has(s.At(5), "6.1"));
    EXPECT_EQ(s.At(2).size(), 1u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardReviveAction"), 1u);
}

TEST(Martyrdom, AnOwnCardsValueNamesTheOpposingCardsThatDie) {
    GameCardScenario s("01-2-002", LeaderCards::InTheAfterlife);
    s.SetBoard("1: 5 | 2: 6 | 4: 5.1 | 5: 7");
    s.Play();
    // The offer holds the cards of the own rows 1 and 2. Picking the 5 sets the value to match, so
    // 5.1 in row 4 qualifies next and the 7 in row 5 does not.
    EXPECT_EQ(s.Offered(), (Cards{"5", "6"}));
    s.Pick("5");
    EXPECT_EQ(s.Offered(), (Cards{"5.1"}));
    s.Pick("5.1");
    ASSERT_TRUE(s.Ends()) << "the later steps find no card worth 5";
    // The two kills are the own 5 and the opposing 5.1.
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 2u);
}

TEST(WetJob, IsRefusedWithoutAnOwnCardWorthSix) {
    GameCardScenario s("03-2-001", LeaderCards::InTheAfterlife);
    s.SetBoard("0: 9 | 2: 5 | 4: 12");
    s.Play();
    // The 5 in row 2 is one point short, and neither the 9 in row 0 nor the 12 in row 4 counts as
    // an own card for this condition.
    EXPECT_TRUE(s.PlayOver());
    EXPECT_EQ(s.host().factions().P1Hand.size(), 3u) << "the card stays in the hand";
}

TEST(WetJob, AKillThenThreeCardsFromTheStagingArea) {
    GameCardScenario s("03-2-001", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 7 5");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"7"}));
    s.Pick("7");
    // The cards come one at a time: each drop empties row 7 before the next draw fills it. The
    // drops go to rows 2, 4 and 2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(s.At(7).size(), 1u) << "draw " << i;
        s.Drop(s.At(7).front(), i % 2 ? 4 : 2);
    }
    ASSERT_TRUE(s.Ends());
    // The 5 that was left in row 2 and the three drawn cards make 4.
    EXPECT_EQ(s.At(2).size() + s.At(4).size(), 4u);
}

TEST(RussianRoulette, ShufflesTheChosenRowKillsItsFirstCardAndDrawsTwo) {
    GameCardScenario s("03-1-001", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 6 7");
    s.Play();
    s.PickRow(2);
    ASSERT_TRUE(s.Ends());
    const Cards types = s.HostSentTypes();
    // The shuffle decides which card is first and so dies, which is why the checks count actions
    // and cards and name none.
    EXPECT_EQ(Count(types, "CardShuffleAction"), 1u);
    EXPECT_EQ(Count(types, "CardKillAction"), 1u);
    EXPECT_EQ(Count(types, "CommDrawAction"), 2u);
    // 3 cards - 1 killed + 2 drawn = 4.
    EXPECT_EQ(s.At(2).size(), 4u);
}

TEST(RussianRoulette, WithBothOwnRowsEmptyItOnlyFinishes) {
    GameCardScenario s("03-1-001", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 5");
    s.Play();
    ASSERT_TRUE(s.Ends());
    // The 5 in row 4 is the opponent's, so there is no row to choose, and the shuffle, the kill
    // and the draws all drop out.
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
}

TEST(SilentWave, KillsTheTwoLowestValuesOfFourOrMoreInRowsFourAndFive) {
    GameCardScenario s("03-2-002", LeaderCards::InTheAfterlife);
    s.SetBoard("4: 4.1 5 | 5: 7 6 | 2: 12");
    s.Play();
    ASSERT_TRUE(s.Ends());
    // Rows 4 and 5 hold 4, 5, 7 and 6, taken together as one pool; the lowest two happen to share
    // row 4, and row 5 keeps its order.
    EXPECT_TRUE(Has(s.At(-1), "4.1") && Has(s.At(-1), "5"));
    EXPECT_EQ(s.At(5), (Cards{"7", "6"}));
}

TEST(HeadOfTheSnake, KillingAnOwnCardDrawsIntoRowZero) {
    GameCardScenario s("03-2-003", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 15 | 4: 9");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"15"}));
    s.Pick("15");
    ASSERT_TRUE(s.Ends());
    // The draw depends on the side the killed card lay on: here the 15 was in row 2.
    EXPECT_EQ(s.At(0).size(), 1u);
}

TEST(HeadOfTheSnake, KillingAnOpposingCardDrawsNothing) {
    GameCardScenario s("03-2-003", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 9 | 4: 15");
    s.Play();
    s.Pick("15");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(s.At(0).empty());
    // It is the same 15 as in the previous test, now in row 4, so its place and not its value is
    // what stops the draw.
    EXPECT_EQ(Count(s.HostSentTypes(), "CommDrawAction"), 0u);
}

TEST(Hollowfall, ASkippedKillWithdrawsTheSecondAndTheRevivesFollow) {
    GameCardScenario s("03-2-004", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 7");
    // The value change is made on both clients, since each has its own copy of the card. The guest
    // sees the board from the other side, so the host's row 2 is the guest's row 4.
    for (kyx::test::MatchClient* c : {&s.host(), &s.guest()})
        s.match.With(*c, [&] {
            CommunityCard* five = c->board().cardsOnBoard[c == &s.host() ? 2 : 4].front();
            // 5 + 2 = 7 makes this card differ from its default value, which is what the first
            // kill looks for.
            five->statusManager.Add<AddToValueStatus>(nullptr, 2.f);
            five->statusManager.ModifyCardValue();
        });
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5"})) << "only a changed card";
    EXPECT_TRUE(s.Skip());
    // With the kills skipped, the dead are still the leaders 16 and 1, which makes both revives
    // predictable.
    EXPECT_EQ(s.At(7), (Cards{"16"})) << "the strongest dead card";
    s.Drop("16", 1);
    EXPECT_EQ(s.At(7), (Cards{"1"})) << "then the weakest";
    s.Drop("1", 5);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 0u);
}

TEST(KillAndAdvance, AKillInTheLoyalistsRowsThenARecruitMovesUp) {
    GameCardScenario s("03-1-003", LeaderCards::InTheAfterlife);
    s.SetBoard("1: 5 | 2: 6 | 5: 7");
    s.Play();
    // The loyalists' rows are 1 and 5, so the 6 in row 2 cannot be killed and remains for the move
    // that follows.
    EXPECT_EQ(s.Offered(), (Cards{"5", "7"}));
    s.Pick("7");
    s.Drop("6", 1);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{"5", "6"}));
}

TEST(KillAndRestore, AKillInTheRecruitsRowsThenADeadCardIntoRowTwo) {
    GameCardScenario s("02-4-022", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 4: 7 | 5: 8");
    s.Play();
    // The recruits' rows are 2 and 4; the 8 in row 5 is left out.
    EXPECT_EQ(s.Offered(), (Cards{"5", "7"}));
    s.Pick("7");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardReviveAction"), 1u);
    // The surviving 5 and the revived card. Which dead card returns is not fixed here, so the row
    // is counted.
    EXPECT_EQ(s.At(2).size(), 2u);
}

TEST(KillCard, EachColourOfTheCatalogueOffersOnlyCardsOfThatColour) {
    // Colours repeat after eight cards: 12 is green like 4, and 15 is gray like 7. The other card
    // is the orange 6, except in the orange case itself, which uses the red 5.
    struct Case {
        const char* id;
        Factions faction;
        const char* card;   // of the card's colour
        const char* other;  // of another colour
    } cases[] = {
        {"02-1-002", Factions::razorcorp, "5", "6"},   {"02-1-003", Factions::razorcorp, "9", "6"},
        {"02-1-004", Factions::razorcorp, "12", "6"},  {"02-1-005", Factions::razorcorp, "6", "5"},
        {"02-1-010", Factions::razorcorp, "8", "6"},   {"02-1-017", Factions::razorcorp, "10", "6"},
        {"03-1-026", Factions::shadowcell, "15", "6"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // The cases span two factions, so the deck and the faction are passed explicitly, and each
        // case starts from a fresh match.
        KillScenario s({k.id, k.id, k.id}, k.faction);
        s.SetBoard(std::string("2: ") + k.card + " | 4: " + k.other);
        s.Play(k.id);
        Cards offered = s.Offered();
        // Membership is checked instead of the whole list, because neutral cards 2 (black) and 4
        // (green) share the colour of two of the cases.
        ASSERT_TRUE(Has(offered, k.card));
        EXPECT_FALSE(Has(offered, k.other));
        s.Pick(k.card);
        ASSERT_TRUE(s.Ends());
        EXPECT_TRUE(Has(s.At(-1), k.card));
    }
}

TEST(KillCard, AColourThatNoCardHasOffersNothingAndFinishes) {
    GameCardScenario s("02-1-010", LeaderCards::InTheAfterlife);
    s.SetBoard("2: 5 | 6: 8");  // the purple card is protected in the allies row
    s.Play();
    ASSERT_TRUE(s.Ends());
    // The other cards on the board, 2, 3, 4 and 5, are black, brown, green and red, so no purple
    // target remains.
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
}

TEST(KillingField, RecruitsThenLoyalistsThenTheStrongestRecruitOfRowTwo) {
    GameCardScenario s("02-4-003", LeaderCards::InTheAfterlife);
    s.SetBoard("1: 6 | 2: 5 9 | 4: 7 | 5: 8");
    s.Play();
    EXPECT_EQ(s.Offered(), (Cards{"5", "9", "7"}));
    // Taking the 7 leaves both 5 and 9 in row 2, so the last kill has to compare them.
    s.Pick("7");
    EXPECT_EQ(s.Offered(), (Cards{"6", "8"}));
    s.Pick("6");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(2), (Cards{"5"})) << "9 died without a choice";
    // Two picked kills and the automatic one.
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 3u);
}

}  // namespace
