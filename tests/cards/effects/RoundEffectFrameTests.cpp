// The round-effect frame on one client: the table and its moments, the pending lists, the moment
// lists of a card and the actions that book, release and destroy a card.
#include <gtest/gtest.h>

#include "src/actions/RoundEffectActions.h"
#include "src/cards/effects/RoundEffectCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"

namespace {

using kyx::test::CardBoard;
using M = RoundEffectMode;

// Notes every moment call it gets, as "name:hook".
std::vector<std::string>* gCalls = nullptr;

// A card without an effect of its own: it records which hook it was given, so the tests can check
// the order and the side of the calls.
class NotingCard : public RoundEffectCard {
  public:
    void OnMomentHook(RoundEffectHook hook) override {
        // The names are picked by the hook's numeric value, so they must stay in the order of the
        // RoundEffectHook enumerators.
        static const char* names[] = {"OppStart", "OwnStart", "OppMove", "OwnMove",
                                      "OppFac",   "OwnFac",   "OwnEnd",  "OppEnd"};
        if (gCalls) gCalls->push_back(cardID + ":" + names[static_cast<int>(hook)]);
    }
};

// Holds one client's board, with Alice as the local player, and the list the noting cards write
// to.
class RoundEffectFrame : public ::testing::Test {
  protected:
    RoundEffectFrame() {
        gCalls = &calls;
        // The class name has to be registered before Lay asks for a card of that class.
        FactionCardScripts::Register<NotingCard>("NotingCard");
    }
    // The pointer is cleared before the members are destroyed, so no card can write to a list that
    // is gone.
    ~RoundEffectFrame() override { gCalls = nullptr; }

    // A card of the owner's pool, laid on the owner's table.
    FactionCard* Lay(const std::string& id, const std::string& owner) {
        FactionCardData data;
        data.cardID = id;
        data.className = "NotingCard";
        data.kind = FactionCardKind::roundEffect;
        FactionCard* card = board.factions().MakeCard(data);
        // Owner and current owner are set before the card goes into the pool and onto the table of
        // that player.
        card->owner = card->currentOwner = owner;
        board.factions().PoolOf(owner).push_back(card);
        board.roundEffects().AddRoundEffect(owner, card, Face::up);
        return card;
    }
    RoundEffectManager& table() { return board.roundEffects(); }

    CardBoard board;
    std::vector<std::string> calls;
};

TEST_F(RoundEffectFrame, AMomentCallsTheLocalRowThenTheOpponentsWithTheClampedPlayer) {
    Lay("A", "Alice");
    Lay("B", "Alice");
    Lay("D", "Bob");
    table().StartTurn(5);  // as 2
    EXPECT_EQ(table().mode, M::TurnSt2);
    // Player 5 is clamped to 2, which is Bob: his turn start is the opponent's for A and B and his
    // own for D. The local row comes first, in the order the cards were laid.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:OppStart", "B:OppStart", "D:OwnStart"}));
    calls.clear();
    table().EndFactionPlay(0);  // as 1
    EXPECT_EQ(table().mode, M::FacPhEnd1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A:OwnFac", "B:OwnFac", "D:OppFac"}));
}

TEST_F(RoundEffectFrame, TheTurnEndAndTheMovePhaseEndAreEnteredOncePerTurn) {
    Lay("A", "Alice");
    // The turn graph's node and the turn's own end step both ask for the moment.
    table().EndTurn(1);
    table().EndTurn(1);
    table().EndMovePhase(2);
    table().EndMovePhase(2);
    // Four calls give two notes, one for the turn end and one for the move-phase end.
    EXPECT_EQ(calls, (std::vector<std::string>{"A:OwnEnd", "A:OppMove"}));
    // A new round opens the moment again, so the same call for the same player counts once more.
    board.game().round += 1;
    table().EndTurn(1);
    EXPECT_EQ(calls.back(), "A:OwnEnd");
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RoundEffectFrame, LaterTableCardsLieLowerAndNearer) {
    FactionCard* first = Lay("A", "Alice");
    FactionCard* second = Lay("B", "Alice");
    // Every further card on the table is shifted by 0.3 down and 0.3 towards the viewer, with x
    // unchanged.
    EXPECT_FLOAT_EQ(second->position.y, first->position.y - 0.3f);
    EXPECT_FLOAT_EQ(second->position.z, first->position.z - 0.3f);
    EXPECT_FLOAT_EQ(second->position.x, first->position.x);
}

TEST_F(RoundEffectFrame, PendingListLookupsCheckTheRoundAndTheName) {
    kyx::test::LogCapture log;
    const int limit = board.game().RoundLimit();
    // The limit is 8, so round 9 exists for GameEnd1 but not for TurnEnd1, which gives null and a
    // log line.
    EXPECT_NE(table().GetListByNameAndRound("GameEnd1", limit + 1, "test"), nullptr);
    EXPECT_EQ(table().GetListByNameAndRound("TurnEnd1", limit + 1, "test"), nullptr);
    // The logged text holds a backslash followed by an n, not a line break.
    EXPECT_TRUE(
        log.Contains("Looking for inexistent round of list.\\nRound: 9 || Sender: test || List: TurnEnd1"));
    // GameEnd has one list whatever the round, so rounds 2 and 9 reach the same one.
    EXPECT_EQ(table().GetListByNameAndRound("GameEnd", 2, "test"),
              table().GetListByNameAndRound("GameEnd", 9, "t"));
    EXPECT_NE(table().GetListByNameAndRound("GameEnd1", 3, "test"),
              table().GetListByNameAndRound("TurnEndAfter1", 3, "test"));
    // None is a mode but has no list, so its name is refused like an unknown one.
    EXPECT_EQ(table().GetListByNameAndRound("None", 1, "test"), nullptr);
    EXPECT_TRUE(log.Contains("Error: list 'None' does not exist."));
}

TEST_F(RoundEffectFrame, ATickOnAnEmptyListOrOutsideTheRoundsEndsTheMoment) {
    // Round 1 is valid with an empty list; 0 and 10 lie outside the rounds. In all three cases the
    // tick must fall back to None, or the moment would never end.
    for (int round : {1, 0, board.game().RoundLimit() + 2}) {
        board.game().round = round;
        table().mode = M::TurnSt1;
        table().CustomUpdate();
        EXPECT_EQ(table().mode, M::None) << "round " << round;
    }
}

TEST_F(RoundEffectFrame, ACardsMomentListsClampTheRound) {
    kyx::test::LogCapture log;
    FactionCard* card = Lay("A", "Alice");
    // The cast holds because Lay makes NotingCard objects, which derive from RoundEffectCard.
    ActionsLists& lists = static_cast<RoundEffectCard*>(card)->actionsLists;
    // Unlike the pending lists, a card's own lists clamp: round 0 is read as 1 and round 15 as 8,
    // so two rounds can share a list.
    EXPECT_EQ(lists.GetListByNameAndRound("TurnSt1", 0), lists.GetListByNameAndRound("TurnSt1", 1));
    EXPECT_EQ(lists.GetListByNameAndRound("TurnSt1", 8), lists.GetListByNameAndRound("TurnSt1", 15));
    EXPECT_EQ(lists.GetListByNameAndRound("GameEnd", 1), lists.GetListByNameAndRound("GameEnd", 7));
    // Names are matched with their case, and an unknown one gives null and a log line.
    EXPECT_EQ(lists.GetListByNameAndRound("turnst1", 1), nullptr);
    EXPECT_TRUE(log.Contains("Error: list 'turnst1' does not exist."));
}

TEST_F(RoundEffectFrame, BookingGathersTheRoundsUpToTheLimit) {
    FactionCard* card = Lay("A", "Alice");
    // The last argument asks for all following rounds too; the action is run once by hand, without
    // the action queue.
    auto book = [&](const char* name, int round, bool all) {
        AddRECToListAction(card->cardID, "Alice", name, round, all).CustomUpdate();
    };
    book("TurnSt1", 6, true);
    book("GameEnd1", 9, false);
    book("MovePhEnd1", 9, false);
    // Booked from round 6 with the flag set, the card is pending in 6, 7 and 8, and not in 5.
    for (int round : {5, 6, 7, 8}) {
        const bool booked = !table().PendingList(M::TurnSt1, round)->empty();
        EXPECT_EQ(booked, round >= 6) << "round " << round;
    }
    EXPECT_EQ(table().PendingList(M::GameEnd1, 9)->size(), 1u);
    // A booking of MovePhEnd1 for round 9 is dropped, not moved to round 8, so no round may hold
    // it.
    for (int round = 1; round < RoundEffectManager::kRounds; ++round)
        EXPECT_TRUE(table().PendingList(M::MovePhEnd1, round)->empty());
}

// In a match longer than the rounds a card's lists tell apart, a booking for every following round
// stops at the last of them (later rounds would share its lists, and its release could never take
// it out there), and a card booked again is pending once per list.
TEST_F(RoundEffectFrame, BookingsForEveryFollowingRoundStayBoundedInALongMatch) {
    // The limit is raised above the 8 rounds a card's lists can tell apart.
    board.game().roundLimit = 15;
    FactionCard* card = Lay("A", "Alice");
    for (int again = 0; again < 3; ++again) {
        // This books rounds 6, 7 and 8. The next line repeats round 7, which must not add a second
        // entry, and round 11 lies past the last list, so it adds nothing.
        AddRECToListAction(card->cardID, "Alice", "TurnSt2", 6, true).CustomUpdate();
        AddRECToListAction(card->cardID, "Alice", "TurnSt2", 7, false).CustomUpdate();
        AddRECToListAction(card->cardID, "Alice", "TurnSt2", 11, false).CustomUpdate();
    }
    for (int round = 1; round < RoundEffectManager::kRounds; ++round)
        EXPECT_EQ(table().PendingList(M::TurnSt2, round)->size(), round >= 6 && round <= 8 ? 1u : 0u)
            << "round " << round;
}

// The release names its card and round: it reaches that card's own list, not the first card
// pending in the current round.
TEST_F(RoundEffectFrame, TheReleaseReachesTheNamedCardsListOfTheNamedRound) {
    FactionCard* first = Lay("A", "Alice");
    FactionCard* second = Lay("B", "Alice");
    for (FactionCard* card : {first, second})
        AddRECToListAction(card->cardID, "Alice", "TurnSt1", 3, false).CustomUpdate();
    // The current round is 2 while the release names 3, and first was booked ahead of second. A
    // release that went by the current round or the front of the list would miss its card.
    board.game().round = 2;
    auto release = std::make_shared<RemoveRECAction>(*second, M::TurnSt1, 12);  // clamped to 8
    EXPECT_EQ(release->round, 8);
    release = std::make_shared<RemoveRECAction>(*second, M::TurnSt1, 3);
    ActionList* own = second->ActionListFor(M::TurnSt1, 3);
    own->push_back(release);
    // The local pointer keeps the action alive after it has left the card's list, so the second
    // call is made on a living object.
    release->CustomUpdate();
    release->CustomUpdate();
    EXPECT_TRUE(own->empty());
    EXPECT_EQ(*table().PendingList(M::TurnSt1, 3), (RoundEffectManager::Cards{first}));
}

TEST_F(RoundEffectFrame, ADestroyOfACardNoLongerOnTheTableLeavesAtOnce) {
    // No card with this id was ever laid, so the destroy has nothing to wait for, and a single
    // update must take it off the pending actions.
    board.game().pendingActions.push_back(std::make_shared<DestroyRECAction>("gone", "Alice"));
    board.game().pendingActions.front()->origin = ActionOrigins::gameManager;
    board.game().pendingActions.front()->CustomUpdate();
    EXPECT_TRUE(board.game().pendingActions.empty());
}

}  // namespace
