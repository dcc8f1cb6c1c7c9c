// Scenarios of the multi-round and support round-effect cards: the host plays the card in round 1
// (the host opens the rounds) and the scenario opens the later moments the card is booked for, as
// the turn graphs would; the host's player answers the card's choices, the guest replays, and both
// clients agree after every step. Default catalogue card n is worth n; the neutral row starts with
// cards 2, 3 and 4.
#include <gtest/gtest.h>

#include "src/actions/SelectionActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

// The host's player takes an afterlife card in the open afterlife choice of a moment.
void TakeFromAfterlife(RoundEffectScenario& s, const std::string& card) {
    s.Answer([&] {
        auto* viewer = dynamic_cast<CommSelectAfterlife*>(s.host().game().GetCurrentAction());
        for (CommunityCard* dead : s.host().board().afterlifeCards)
            if (viewer && dead->cardID == kyx::test::BoardTextId(card)) viewer->Select(dead);
    });
}

// The afterlife's cards go back to the community deck on both clients.
void EmptyAfterlife(RoundEffectScenario& s) {
    for (auto* client : {&s.host(), &s.guest()}) {
        CardManager& board = client->board();
        for (CommunityCard* dead : board.afterlifeCards) {
            dead->isInDeck = true;
            board.deckCards.push_back(dead);
        }
        board.afterlifeCards.clear();
    }
    s.Agree("after the afterlife was emptied");
}

TEST(Prisma, AtTheNextTurnEndBringsTwoAlliesSendsOneAwayAndDoublesAndProtectsTheOther) {
    RoundEffectScenario s({"02-2-007", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("afterlife: 10");
    s.Play("02-2-007");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Pending(true, M::TurnEnd1, 2), 1u);
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 3), 1u);
    EXPECT_EQ(s.Pending(false, M::TurnEnd2, 2), 1u);
    s.SetRound(2);
    s.Enter(s.host(), M::TurnEnd1);
    EXPECT_TRUE(Has(s.MomentOffered(), "10"));
    TakeFromAfterlife(s, "10");
    EXPECT_EQ(s.MomentOffered(), (Cards{"10"})) << "the revived card in the staging area";
    s.DropInMoment("10", 1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"2", "3", "4"}));
    s.DropInMoment("3", 5);
    EXPECT_EQ(s.MomentOffered(), (Cards{"10", "3"}));
    s.DropInMoment("3", 6);
    ASSERT_TRUE(s.MomentOver());
    EXPECT_EQ(Value(s, "10"), 20);
    EXPECT_TRUE(Protected(s, "10"));
    EXPECT_EQ(s.Table(), (Cards{"02-2-007"})) << "released, still on the table";
    s.SetRound(3);
    s.Enter(M::TurnSt1);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_FALSE(Protected(s, "10")) << "its protection ends with it";
    EXPECT_EQ(Value(s, "10"), 20) << "the value stays";
}

TEST(Prisma, WithNothingToReviveItsOnlyAllySentAwayIsNeitherDoubledNorProtected) {
    RoundEffectScenario s({"02-2-007", "02-1-002", "02-1-003"}, Factions::razorcorp);
    EmptyAfterlife(s);
    s.Play("02-2-007");
    ASSERT_TRUE(s.Ends());
    s.SetRound(2);
    s.Enter(s.host(), M::TurnEnd1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"2", "3", "4"}));
    s.DropInMoment("2", 1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"2"}));
    s.DropInMoment("2", 0);
    ASSERT_TRUE(s.MomentOver());
    EXPECT_EQ(Value(s, "2"), 2);
    EXPECT_EQ(Count(s.HostSentTypes(), "CommProtectAction"), 0u) << "row 0 protects it, the card does not";
}

// At the opponent's starting card: the neutral row frozen one card at a time (protected ones too),
// the owner's highest card protected (chosen among ties); no bubble clock for its reveal; at the
// end of that turn it is destroyed and its freezes and protection end.
TEST(Firewall, FreezesTheNeutralRowAndProtectsTheHighestOwnCardThroughTheOpponentsTurn) {
    RoundEffectScenario s({"02-1-014", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("1: 9 | 2: 9.1 5 | 3: 6!p");
    s.Play("02-1-014");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Pending(true, M::StartCard2, 1), 1u) << "the host opens: the same round";
    EXPECT_EQ(s.Pending(true, M::TurnEnd2, 1), 1u);
    s.PassTurn(true);
    s.Enter(s.guest(), M::StartCard1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"9", "9.1"}));
    s.PickInMoment("9.1");
    ASSERT_TRUE(s.MomentOver());
    for (const char* card : {"2", "3", "4", "6"}) EXPECT_TRUE(Frozen(s, card)) << card;
    EXPECT_EQ(Count(s.HostSentTypes(), "CommFreezeAction"), 4u);
    EXPECT_TRUE(Protected(s, "9.1"));
    EXPECT_FALSE(Protected(s, "9"));
    s.Enter(s.guest(), M::TurnEnd1);
    ASSERT_TRUE(s.MomentOver());
    EXPECT_TRUE(s.Table().empty());
    for (const char* card : {"2", "3", "4", "6"}) EXPECT_FALSE(Frozen(s, card)) << card;
    EXPECT_FALSE(Protected(s, "9.1"));
    EXPECT_TRUE(Protected(s, "6")) << "its own protection is not the card's";
    EXPECT_EQ(HostSentWith(s, "/LocalTimerOrder/5/") + HostSentWith(s, "/LocalTimerOrder/6/"), 0u)
        << "its bubble clock is switched off";
}

TEST(Firewall, WhenTheOpponentOpensTheRoundsActsInTheNextRoundAndProtectsASingleHighestCard) {
    RoundEffectScenario s({"02-1-014", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("1: 9 | 2: 5");
    s.match.With(s.host(), [&] { s.host().game().inverseTurnOrder = true; });
    s.Play("02-1-014");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Pending(true, M::StartCard2, 2), 1u);
    EXPECT_EQ(s.Pending(true, M::TurnEnd2, 2), 1u);
    s.SetRound(2);
    s.PassTurn(true);
    s.Enter(s.guest(), M::StartCard1);
    ASSERT_TRUE(s.MomentOver()) << "no choice for a single highest card";
    EXPECT_TRUE(Protected(s, "9"));
}

TEST(ManyEyedOne, KillsWhenPlayedAtItsOwnersNextTurnStartAndDrawsAndPlacesAtThatTurnsEnd) {
    RoundEffectScenario s({"04-2-009", "04-1-001", "04-1-002"}, Factions::dawnlight);
    s.SetBoard("4: 7 | 5: 10");
    s.Play("04-2-009");
    EXPECT_EQ(s.Offered(), (Cards{"7"}));
    s.Pick("7");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(-1), "7"));
    s.SetRound(2);
    s.Enter(s.host(), M::TurnSt1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"10"}));
    s.PickInMoment("10");
    ASSERT_TRUE(s.MomentOver());
    EXPECT_TRUE(Has(s.At(-1), "10"));
    EXPECT_EQ(s.Table(), (Cards{"04-2-009"}));
    const std::string drawn = s.DeckTop(0);
    s.Enter(s.host(), M::TurnEnd1);
    EXPECT_EQ(s.MomentOffered(), (Cards{drawn})) << "the drawn card, face up for both";
    s.DropInMoment(drawn, 4);
    ASSERT_TRUE(s.MomentOver());
    EXPECT_TRUE(Has(s.Row(4), drawn));
    EXPECT_TRUE(s.Table().empty());
}

TEST(ManyEyedOne, WithNoOpponentCardInRowFourEndsItsPlayBookedAndWithoutAKill) {
    RoundEffectScenario s({"04-2-009", "04-1-001", "04-1-002"}, Factions::dawnlight);
    s.SetBoard("4: 7!p");
    s.Play("04-2-009");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "AddRECToListAction"), 2u);
    EXPECT_EQ(Count(s.HostSentTypes(), "CardKillAction"), 0u);
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 2), 1u);
}

// Of neutral cards 7, 9, 9 the last 9 dies; the card never lies on the table.
TEST(TestActionsCard, KillsTheLastHighestNeutralCardAtItsOwnersNextTurnStart) {
    RoundEffectScenario s({"01-1-022", "01-1-001", "01-1-002"}, Factions::alphaguard);
    s.SetBoard("3: 7 9 9.1");
    s.Play("01-1-022");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(s.Table().empty());
    s.SetRound(2);
    s.Enter(M::TurnSt1);
    EXPECT_TRUE(Has(s.At(-1), "9.1"));
    EXPECT_FALSE(Has(s.At(-1), "9"));
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 2), 0u);
}

// A faction play that kills while it lies on the table sends it to its owner's discard at the
// end of that play; a play without a kill leaves it there.
TEST(LifeDealer_TUTORIAL, LeavesTheTableAtTheEndOfAFactionPlayThatKilled) {
    RoundEffectScenario s({"01-1-021", "01-1-012", "01-1-001"}, Factions::alphaguard);
    s.SetBoard("4: 9");
    s.Play("01-1-021");
    ASSERT_TRUE(s.Ends());
    s.Enter(M::FacPhEnd1);
    EXPECT_EQ(s.Table(), (Cards{"01-1-021"})) << "nothing was killed";
    s.Play("01-1-012");
    s.Pick("9");
    ASSERT_TRUE(s.Ends());
    s.Enter(M::FacPhEnd1);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(s.DiscardTail(1), (Cards{"01-1-021"}));
}

}  // namespace
