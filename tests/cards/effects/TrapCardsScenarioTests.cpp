// Scenarios of the traps that spring at the end of the opponent's move phase: the host lays the
// trap face down in round 1 (the host opens the round, so the trap waits for the guest's turn of
// the same round); the guest's turn start is its watch, the guest moves cards, and at the end of
// the guest's move phase the trap is revealed on both clients, asks the host for its choices and
// is destroyed. Both clients agree after every step. Default catalogue card n is worth n; its
// colour runs blue, black, brown, green, red, orange, gray, purple from card 1; cards 1, 5, 9 and
// 13 have a community draw. The neutral row starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

// The host's table card lies face down on both clients.
bool FaceDown(RoundEffectScenario& s) {
    bool down = true;
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            const auto& row = client->roundEffects().RowOf(s.host().name());
            down = down && row.size() == 1 && row.front()->facePlayed == Face::down;
        });
    return down;
}

void LayTrap(RoundEffectScenario& s, const std::string& id) {
    s.Play(id);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Table(), (Cards{id}));
    EXPECT_TRUE(FaceDown(s)) << "laid face down on both clients";
    EXPECT_EQ(s.Pending(true, M::MovePhEnd2, 1), 1u) << "armed for the guest's move-phase end";
    EXPECT_EQ(s.Pending(false, M::MovePhEnd1, 1), 1u);
}

// The guest's turn starts (the watch of the traps that note the board).
void GuestTurnStart(RoundEffectScenario& s) {
    s.PassTurn(true);
    s.Enter(s.guest(), M::TurnSt1);
    EXPECT_TRUE(s.MomentOver());
    EXPECT_EQ(s.Pending(true, M::TurnSt2, 1), 0u) << "released from the watch";
}

// The guest's move of a card to a row of the host's numbering, as both boards end it.
void GuestMoves(RoundEffectScenario& s, const std::string& card, int hostRow) {
    const std::string id = kyx::test::BoardTextId(card);
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            if (CommunityCard* found = client->board().GetCommunityCardFromID(id))
                client->board().MoveCard(found, client == &s.host() ? hostRow : 6 - hostRow);
        });
    s.Agree("after the guest moved " + card);
}

void GuestMovePhaseEnd(RoundEffectScenario& s) {
    s.Enter(s.guest(), M::MovePhEnd1);
}

Cards HandOf(RoundEffectScenario& s, const std::string& player) {
    Cards ids;
    s.match.With(s.host(), [&] {
        for (const FactionCard* card : s.host().factions().HandOf(player)) ids.push_back(card->cardID);
    });
    return ids;
}

TEST(WindowDressing, DiscardsAChosenCardOfTheOpponentsHandAndDrawsItOneOfItsRarity) {
    RoundEffectScenario s({"01-1-019", "01-1-001", "01-1-002"}, Factions::alphaguard,
                          {"02-1-002", "02-3-001", "02-1-003", "02-3-002", "02-1-004"});
    LayTrap(s, "01-1-019");
    GuestTurnStart(s);
    GuestMovePhaseEnd(s);
    EXPECT_FALSE(FaceDown(s)) << "revealed on both clients when it springs";
    EXPECT_EQ(s.MomentOffered(), (Cards{"02-1-002", "02-1-003"})) << "no legendary card";
    s.PickFromHandInMoment("02-1-003");
    ASSERT_TRUE(s.MomentOver());
    const std::string guest = s.guest().name();
    EXPECT_EQ(HandOf(s, guest), (Cards{"02-1-002", "02-3-001", "02-1-004"}))
        << "the first action card of the deck is drawn, past the legendary one";
    EXPECT_TRUE(s.Table().empty()) << "destroyed";
    const Cards sent = s.HostSentTypes();
    EXPECT_EQ(Count(sent, "RemoveCardFromHandAction"), 1u);
}

// Every card of the opponent's hand is legendary: nothing can be discarded, so the trap passes
// over the discard instead of waiting for ever; with no card of its rarity left the top is drawn.
TEST(WindowDressing, WithOnlyLegendaryCardsInTheOpponentsHandPassesAndIsDestroyed) {
    RoundEffectScenario s({"01-1-019", "01-1-001", "01-1-002"}, Factions::alphaguard,
                          {"02-3-001", "02-3-002", "02-3-004", "02-3-005"});
    LayTrap(s, "01-1-019");
    GuestTurnStart(s);
    GuestMovePhaseEnd(s);
    EXPECT_TRUE(s.MomentOver()) << "no hand offer stands";
    EXPECT_EQ(HandOf(s, s.guest().name()), (Cards{"02-3-001", "02-3-002", "02-3-004", "02-3-005"}));
    EXPECT_TRUE(s.Table().empty());
}

// The round of the opponent's next turn: the same one when the host opens the rounds, the next
// one when the opponent does; past the round limit the trap joins no list and lies face down.
TEST(WindowDressing, IsArmedForTheRoundOfTheOpponentsNextTurn) {
    struct Case {
        bool opponentOpens;
        int round, armed;
    };
    for (Case c : {Case{false, 3, 3}, Case{true, 3, 4}, Case{true, 8, 0}}) {
        SCOPED_TRACE("round " + std::to_string(c.round) + (c.opponentOpens ? ", opponent opens" : ""));
        RoundEffectScenario s({"01-1-019", "01-1-001", "01-1-002"}, Factions::alphaguard);
        s.SetRound(c.round);
        s.match.With(s.host(), [&] { s.host().game().inverseTurnOrder = c.opponentOpens; });
        s.Play("01-1-019");
        ASSERT_TRUE(s.Ends());
        EXPECT_TRUE(FaceDown(s));
        for (int round = 1; round <= 8; ++round)
            EXPECT_EQ(s.Pending(true, M::MovePhEnd2, round), round == c.armed ? 1u : 0u) << round;
    }
}

TEST(Abduction, PullsOneMovedNeutralCardWithACommunityDrawToItsOwnersRowOneOrFive) {
    RoundEffectScenario s({"03-1-019", "03-1-001", "03-1-002"}, Factions::shadowcell);
    s.SetBoard("3: 5 6 9");
    LayTrap(s, "03-1-019");
    GuestTurnStart(s);
    GuestMoves(s, "5", 4);
    GuestMoves(s, "6", 5);  // no community draw
    GuestMoves(s, "9", 2);
    GuestMovePhaseEnd(s);
    EXPECT_EQ(s.MomentOffered(), (Cards{"5", "9"}));
    s.DropInMoment("9", 1);
    EXPECT_TRUE(s.MomentOver()) << "exactly one moved card is dragged";
    EXPECT_TRUE(Has(s.Row(1), "9"));
    EXPECT_TRUE(Has(s.Row(4), "5"));
    EXPECT_TRUE(s.Table().empty());
}

TEST(Abduction, WithNothingMovedOnlyRevealsItselfAndIsDestroyed) {
    RoundEffectScenario s({"03-1-019", "03-1-001", "03-1-002"}, Factions::shadowcell);
    s.SetBoard("3: 5");
    LayTrap(s, "03-1-019");
    GuestTurnStart(s);
    GuestMovePhaseEnd(s);
    EXPECT_TRUE(s.MomentOver());
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(Count(s.HostSentTypes(), "RoundEffectRevealAction"), 1u);
}

// Two moved cards tie for the highest value: the one that ended on the owner's side is doubled
// and sent to an allies row; the other is not dragged. A card moved into row 0 is not counted.
TEST(Subordination, DoublesTheHighestMovedCardOnItsOwnersSideAndSendsItToAnAlliesRow) {
    RoundEffectScenario s({"02-1-018", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("1: 9 12 | 5: 9.1");
    LayTrap(s, "02-1-018");
    GuestTurnStart(s);
    GuestMoves(s, "9", 2);
    GuestMoves(s, "9.1", 4);
    GuestMoves(s, "12", 0);
    GuestMovePhaseEnd(s);
    EXPECT_EQ(s.MomentOffered(), (Cards{"9"}));
    EXPECT_EQ(s.Card("9")->properties.value, 18);
    s.DropInMoment("9", 0);
    EXPECT_TRUE(s.MomentOver());
    EXPECT_TRUE(Has(s.Row(0), "9"));
    EXPECT_TRUE(Has(s.Row(4), "9.1"));
    EXPECT_EQ(s.Card("9.1")->properties.value, 9);
    EXPECT_TRUE(s.Table().empty());
}

TEST(Subordination, PullsTheHighestMovedCardOfTheOpponentsSideIntoRowTwo) {
    RoundEffectScenario s({"02-1-018", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("1: 6 | 5: 10");
    LayTrap(s, "02-1-018");
    GuestTurnStart(s);
    GuestMoves(s, "10", 4);
    GuestMoves(s, "6", 3);
    GuestMovePhaseEnd(s);
    EXPECT_EQ(s.MomentOffered(), (Cards{"10"}));
    s.DropInMoment("10", 2);
    EXPECT_TRUE(s.MomentOver());
    EXPECT_TRUE(Has(s.Row(2), "10"));
    EXPECT_EQ(s.Card("10")->properties.value, 10);
}

// The second recolouring is on the other side from the first; then a blue card goes to row 1. The
// owner decides on the opponent's turn: the reveal starts the bubble clock and the destroy stops it.
TEST(Mongoose, RecoloursACardOfEachSideBlueAndPullsABlueCardIntoRowOne) {
    RoundEffectScenario s({"03-1-020", "03-1-001", "03-1-002"}, Factions::shadowcell);
    s.SetBoard("1: 6 | 4: 7 | 5: 9");
    LayTrap(s, "03-1-020");
    s.PassTurn(true);
    GuestMovePhaseEnd(s);
    EXPECT_EQ(s.MomentOffered(), (Cards{"6", "7"}));
    s.PickInMoment("7");
    EXPECT_EQ(s.MomentOffered(), (Cards{"6"})) << "rows 1 and 2 after a pick on row 4";
    s.PickInMoment("6");
    EXPECT_EQ(s.MomentOffered(), (Cards{"6", "7", "9"}));
    s.DropInMoment("9", 1);
    EXPECT_TRUE(s.MomentOver());
    for (const char* card : {"6", "7", "9"}) EXPECT_EQ(s.Card(card)->properties.cardColor, CardColors::blue);
    EXPECT_TRUE(Has(s.Row(1), "9"));
    EXPECT_EQ(HostSentWith(s, "/LocalTimerOrder/5/"), 1u) << "the bubble clock started";
    EXPECT_EQ(HostSentWith(s, "/LocalTimerOrder/6/"), 1u) << "and stopped";
}

// For every card the opponent moved a card is drawn to the staging area and dragged into an allies
// row, draw and drag in turn; never more draws than the community deck holds.
TEST(Motabilem, DrawsAndDragsOnceForEveryMovedCardAsFarAsTheDeckGoes) {
    for (size_t deck : {size_t{40}, size_t{2}}) {
        SCOPED_TRACE("deck of " + std::to_string(deck));
        RoundEffectScenario s({"04-1-026", "04-1-001", "04-1-002"}, Factions::dawnlight);
        s.SetBoard("1: 6 | 2: 7 | 4: 10");
        LayTrap(s, "04-1-026");
        GuestTurnStart(s);
        GuestMoves(s, "6", 2);
        GuestMoves(s, "7", 3);
        GuestMoves(s, "10", 5);
        s.KeepInDeck(deck);
        GuestMovePhaseEnd(s);
        size_t drags = 0;
        for (Cards offered = s.MomentOffered(); !offered.empty(); offered = s.MomentOffered()) {
            ASSERT_EQ(offered.size(), 1u) << "the staging card";
            EXPECT_EQ(s.At(7), offered);
            s.DropInMoment(offered.front(), drags % 2 ? 6 : 0);
            ++drags;
        }
        EXPECT_EQ(drags, std::min<size_t>(3, deck));
        EXPECT_EQ(s.At(0).size() + s.At(6).size(), drags);
        EXPECT_TRUE(s.Table().empty());
    }
}

}  // namespace
