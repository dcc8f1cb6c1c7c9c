/*
 * Checks how community cards are moved, drawn and put back on the deck, with the display steps
 * pinned to exact ticks. Strings of either player enter through Feed, which puts the built action
 * on the match's own list or on that of a pending faction card, while other tests queue actions or
 * requests directly. Ticks then run the action at the head, and the tests read the row, face and
 * size of the card between them. The opponent's rows arrive as he sees them and are mirrored, so
 * his row 2 is row 4 here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnControl.h"
#include "engine/core/Engine.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/ScriptCard.h"

using kyx::test::CardBoard;
using kyx::test::ScriptCard;

namespace {

// A round-effect card whose moment's steps are one list.
class MomentCard : public FactionCard {
  public:
    ActionList list;
    // The same list is given for every mode and round, so the test can fill it without knowing
    // which moment will ask for it.
    ActionList* ActionListFor(RoundEffectMode, int) override { return &list; }
    void RECUpdate() override {
        if (!list.empty()) {
            // The copied pointer keeps the action alive while it runs, even if it takes itself off
            // the list during CustomUpdate.
            ActionPtr head = list.front();
            head->CustomUpdate();
        }
    }
};

class MoveActions : public ::testing::Test {
  protected:
    // The card joins the pending cards, which is where strings with the origin faction put their
    // actions.
    ScriptCard* PendingCard() {
        auto* card = kyx::GameObject::Create("Script")->AddComponent<ScriptCard>();
        b.factions().pendingFactionCards.push_back(card);
        return card;
    }
    void Feed(const std::string& wire) {
        b.relay().FeedOpponent(wire);
        // Pump delivers the string at once, so a test can look at the lists before the first tick.
        b.relay().Pump();
    }
    CardBoard b;
};

TEST_F(MoveActions, TheOtherPlayersStartingCardIsLiftedMovedAndSetDownAtItsTickMarks) {
    CommunityCard* card = b.Deal(3, CardColors::purple);
    ASSERT_TRUE(card);
    b.game().turn = 2;
    Feed("Bob/CommDrag/" + card->cardID + "/2/2");
    EXPECT_EQ(b.game().turnControl->drawPhase, 2);
    ASSERT_EQ(b.G().size(), 1u);
    auto* move = dynamic_cast<OtherPlayerMovedCard*>(b.G().front().get());
    ASSERT_TRUE(move);
    // Bob's row 2 is row 4 here, and the card starts on row 3, so it moves by 4 - 3 = 1.
    EXPECT_EQ(move->movement, 1);

    b.Tick();
    EXPECT_EQ(card->displaySize, DisplaySize::iaDrag);  // lifted at the first tick
    b.Tick(54);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
    b.Tick();  // 55 ticks after the lift: Bob's row 2 is this board's row 4
    EXPECT_EQ(b.board().FindCurrentPosition(card), 4);
    EXPECT_FLOAT_EQ(card->speed, 0.2f);
    EXPECT_EQ(b.game().turnControl->startingCard, card);
    b.Tick(29);
    EXPECT_EQ(card->displaySize, DisplaySize::iaDrag);
    b.Tick();  // set down 30 ticks after the move
    EXPECT_EQ(card->displaySize, DisplaySize::normal);
    b.Tick(25);
    EXPECT_EQ(b.G().size(), 1u);
    // The ticks add up as 1 + 54 + 1 + 29 + 1 + 25 + 1 = 112.
    b.Tick();  // 112 ticks in all
    EXPECT_TRUE(b.G().empty());
    EXPECT_EQ(b.hooks.stats.front(), "CommMoves:opp");
}

TEST_F(MoveActions, ARowDrawIsShownBigFromCount76To26AndTakes82Ticks) {
    CommunityCard* top = b.board().deckCards.front();
    // With "null" in place of an id, the action draws the top card of the deck.
    b.Queue<CommDrawAction>(3, "null");
    b.Tick();
    // The card is on its row from the first tick; the rest of the action only times how it is
    // shown and lit.
    EXPECT_EQ(b.board().FindCurrentPosition(top), 3);
    EXPECT_EQ(b.board().cardToHandle, top);
    b.Tick(4);
    EXPECT_NE(top->displaySize, DisplaySize::big);
    // The count after n ticks is 82 - n: tick 6 gives 76, tick 56 gives 26 and tick 81 gives 1.
    b.Tick();  // count 76
    EXPECT_EQ(top->displaySize, DisplaySize::big);
    EXPECT_EQ(top->displayFace, DisplayFace::front);
    b.Tick(49);
    EXPECT_EQ(top->displaySize, DisplaySize::big);
    b.Tick();  // count 26
    EXPECT_EQ(top->displaySize, DisplaySize::normal);
    b.Tick(24);
    EXPECT_FALSE(top->statusManager.activeDraws);
    b.Tick();  // count 1: the neutral row lights the card's draws
    EXPECT_TRUE(top->statusManager.activeDraws);
    EXPECT_EQ(b.G().size(), 1u);
    // The action leaves one tick after lighting the draws, when the count reaches 0.
    b.Tick();
    EXPECT_TRUE(b.G().empty());
}

TEST_F(MoveActions, ADrawRequestWaitsForItsEchoAndTheEchoDrawsTheTopCard) {
    CommunityCard* top = b.board().deckCards.front();
    // These two values are the last two fields of the string, 1/2.
    b.game().turnControl->drawPhase = 1;
    b.game().turnControl->draws1 = 2;
    b.relay().paused = true;
    b.Queue<CommDrawRequestAction>(5, "");
    b.Tick();
    ASSERT_FALSE(b.SentStrings().empty());
    std::string sent = b.SentStrings().back();
    // The string still carries the requested row 5, so the change to the neutral row is made only
    // when the echo is handled.
    EXPECT_EQ(sent, "Alice/CommDrawAction/5/null/gameManager/None//1/2");
    EXPECT_TRUE(b.hub().IsWaitingForServer());
    // Ten ticks without an echo must leave the request at the head of its list.
    b.Tick(10);
    EXPECT_EQ(b.G().size(), 1u);
    b.relay().paused = false;
    b.relay().Send(sent);
    b.Tick(3);
    // A turn draw always goes to the neutral row.
    EXPECT_FALSE(b.hub().IsWaitingForServer());
    EXPECT_EQ(b.board().FindCurrentPosition(top), 3);
}

TEST_F(MoveActions, TheOpponentsTurnDrawSetsThisClientsDrawCounter) {
    b.game().turn = 2;
    CommunityCard* top = b.board().deckCards.front();
    // The last two fields name the draw phase and its count, so 1/3 puts 3 into draws1.
    Feed("Bob/CommDrawAction/3/null/gameManager/None//1/3");
    b.Tick(6);
    EXPECT_EQ(b.game().turnControl->draws1, 3);
    EXPECT_EQ(b.board().FindCurrentPosition(top), 3);
}

TEST_F(MoveActions, APlateauDrawIsFaceUpForTheSenderAndFaceDownForTheOther) {
    ScriptCard* script = PendingCard();
    // Both pointers are taken before the first draw, because the second card moves up to index 0
    // once the first has left the deck.
    CommunityCard* first = b.board().deckCards[0];
    CommunityCard* second = b.board().deckCards[1];
    // The name at the start decides whose draw it is: Alice is this client, even though Feed
    // brings the string in by the opponent's path.
    Feed("Alice/CommDrawToPlateau/faction/True/False/null/None");
    ASSERT_EQ(script->actions.size(), 1u);
    b.Tick(6);
    EXPECT_EQ(b.board().FindCurrentPosition(first), 7);
    EXPECT_EQ(first->displayFace, DisplayFace::front);
    // The first draw must have left the list before the second is fed, or the second would wait
    // behind it and show nothing after six ticks.
    b.Tick(80);
    EXPECT_TRUE(script->actions.empty());
    Feed("Bob/CommDrawToPlateau/faction/True/False/null/None");
    b.Tick(6);
    EXPECT_EQ(b.board().FindCurrentPosition(second), 7);
    EXPECT_EQ(second->displayFace, DisplayFace::back);
}

TEST_F(MoveActions, APlacedCardBecomesTheTopOfTheDeckAtCount26AndTheStepTakes251Ticks) {
    ScriptCard* script = PendingCard();
    CommunityCard* card = b.Deal(4, CardColors::black);
    ASSERT_TRUE(card);
    auto place = std::make_shared<CommPlaceOnTopDeck>(card->cardID);
    // A string ending in /faction would carry the origin; an action queued by hand needs it set
    // here.
    place->origin = ActionOrigins::faction;
    script->actions.push_back(place);
    b.Tick(2);
    EXPECT_EQ(b.board().FindCurrentPosition(card), -1);  // out of every list
    b.Tick(173);
    EXPECT_NE(b.board().deckCards.front(), card);
    // This is tick 2 + 173 + 1 = 176. The action then stays for 75 more ticks and leaves at 251,
    // long after the card is back in the deck.
    b.Tick();
    EXPECT_EQ(b.board().deckCards.front(), card);
    EXPECT_TRUE(card->isInDeck);
    b.Tick(74);
    EXPECT_EQ(script->actions.size(), 1u);
    b.Tick();
    EXPECT_TRUE(script->actions.empty());
}

TEST_F(MoveActions, APlaceOnTopRequestOfACardScriptLeavesAfterItsEcho) {
    ScriptCard* script = PendingCard();
    CommunityCard* card = b.Deal(4, CardColors::black);
    script->actions.push_back(std::make_shared<CommPlaceOnTopDeckRequest>(card->cardID));
    b.Tick();
    EXPECT_EQ(b.SentStrings().back(), "Alice/CommPlaceOnTopDeck/" + card->cardID + "/faction");
    // The echo builds the placement behind the request, which then leaves.
    b.Tick(2);
    ASSERT_EQ(script->actions.size(), 1u);
    EXPECT_TRUE(dynamic_cast<CommPlaceOnTopDeck*>(script->actions.front().get()));
}

// One row of the dispatcher table. What number means depends on the type built, and it is not
// compared for a placement or for a refused string.
struct Built {
    std::string wire;
    char list;  // 'G', 'F' or '-' for nothing built
    std::string type;
    int number;  // the movement, the row or -1
};

// The actions are built but never run, so the card stays on row 4 for all cases. A CommDrag counts
// from the neutral row: Bob's row 1 is row 5 here, and 5 - 3 gives 2. A consequence counts between
// the two rows it names: 2 to 5 becomes 4 to 1, which gives -3. From the plateau, his row 2
// becomes the new position 4.
TEST_F(MoveActions, TheDispatcherBuildsEachMoveOfTheOtherPlayerOnItsList) {
    ScriptCard* script = PendingCard();
    CommunityCard* card = b.Deal(4, CardColors::green);
    const std::string id = card->cardID;
    const Built cases[] = {
        {"Bob/CommDrag/" + id + "/1/0", 'G', "OtherPlayerMovedCard", 2},
        {"Bob/CommDragConsequence/" + id + "/4/3/gameManager/None/0", 'G', "OtherPlayerMovedCard", 1},
        {"Bob/CommDragConsequence/" + id + "/2/5/faction/None/1", 'F', "OtherPlayerMovedCard", -3},
        {"Bob/CommDragConsequence/" + id + "/7/2/faction/None/0", 'F', "OtherPlayerMovedFromPlateau", 4},
        {"Bob/CommDrawAction/1/" + id + "/faction/None//0/0", 'F', "CommDrawAction", 5},
        {"Bob/CommPlaceOnTopDeck/" + id + "/faction", 'F', "CommPlaceOnTopDeck", -1},
        // Refused: a pick outside the three own rows, a row that is no number, an unknown origin.
        {"Bob/CommDrag/" + id + "/5/0", '-', "", 0},
        {"Bob/CommDragConsequence/" + id + "/x/3/gameManager/None/0", '-', "", 0},
        {"Bob/CommDragConsequence/" + id + "/4/9/gameManager/None/0", '-', "", 0},
        {"Bob/CommPlaceOnTopDeck/" + id + "/gameManager", '-', "", 0},
    };
    for (const auto& c : cases) {
        // Both lists are emptied for each case, because an action left from the one before would
        // spoil the size check.
        b.G().clear();
        script->actions.clear();
        Feed(c.wire);
        ActionList& list = c.list == 'F' ? script->actions : b.G();
        if (c.list == '-') {
            // Both lists are checked, so a refused string cannot pass by landing on the wrong one.
            EXPECT_TRUE(b.G().empty() && script->actions.empty()) << c.wire;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.wire;
        KyXAction* action = list.front().get();
        EXPECT_EQ(action->TypeName(), c.type) << c.wire;
        if (auto* moved = dynamic_cast<OtherPlayerMovedCard*>(action)) {
            EXPECT_EQ(moved->movement, c.number) << c.wire;
            // The last field of a consequence is a flag, and 1 marks the move as a quattro effect.
            if (c.wire.ends_with("/1")) {
                EXPECT_EQ(moved->effectMode, EffectMode::QuattroEffect);
            }
        }
        if (auto* plateau = dynamic_cast<OtherPlayerMovedFromPlateau*>(action)) {
            EXPECT_EQ(plateau->newPosition, c.number);
        }
        if (auto* draw = dynamic_cast<CommDrawAction*>(action)) {
            EXPECT_EQ(draw->rowToAddCard, c.number);
        }
    }
}

TEST_F(MoveActions, ACardScriptsPickQueuesOneMovementPerColourPurpleFirstThenItsDraws) {
    ScriptCard* script = PendingCard();
    CommunityCard* picked = b.Deal(3, CardColors::black);
    CommunityCard* purple = b.Deal(4, CardColors::purple);
    CommunityCard* red = b.Deal(2, CardColors::red);
    ASSERT_TRUE(picked && purple && red);
    // The movements are cleared first, so that the two set below are the only ones the pick can
    // queue.
    picked->properties.movements = {};
    picked->properties.movements[static_cast<size_t>(CardColors::red)] = -1;
    picked->properties.movements[static_cast<size_t>(CardColors::purple)] = 2;
    picked->properties.communityDraws = 1;
    script->actions.push_back(std::make_shared<CommDrag>(std::vector<CommunityCard*>{picked}));
    b.Tick();
    EXPECT_EQ(b.factions().possiblePicks, std::vector<CommunityCard*>{picked});

    b.DropAt(picked, b.RowCentre(DropRules::StartingRow(picked->properties.startingPosition)));
    // Two movements and one draw request make three.
    ASSERT_EQ(script->actions.size(), 3u);  // the pick itself has left
    auto* first = dynamic_cast<CommDragConsequence*>(script->actions[0].get());
    auto* second = dynamic_cast<CommDragConsequence*>(script->actions[1].get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->totalMovements, 2);
    // A movement offers cards of its own colour: the purple card for the first, the red one for
    // the second.
    EXPECT_TRUE(std::find(first->possibleDrags.begin(), first->possibleDrags.end(), purple) !=
                first->possibleDrags.end());
    EXPECT_EQ(second->totalMovements, -1);
    EXPECT_TRUE(std::find(second->possibleDrags.begin(), second->possibleDrags.end(), red) !=
                second->possibleDrags.end());
    EXPECT_TRUE(dynamic_cast<CommDrawRequestAction*>(script->actions[2].get()));
    EXPECT_EQ(b.hooks.markers,
              (std::vector<std::pair<CardColors, int>>{{CardColors::purple, 2}, {CardColors::red, -1}}));

    // The purple movement is spent first; then the red one is offered.
    b.Tick();
    EXPECT_TRUE(purple->possibleSelect);
    // Going from row 4 to row 2 uses both purple steps, so none remain.
    b.DropAt(purple, b.RowCentre(2));
    EXPECT_EQ(first->remainingMovements, 0);
    EXPECT_EQ(b.board().FindCurrentPosition(purple), 2);
}

TEST_F(MoveActions, AMoveOfACardThisBoardDoesNotHoldOnlyCountsDown) {
    b.game().turn = 2;
    Feed("Bob/CommDrag/05-1-9990/2/0");
    ASSERT_EQ(b.G().size(), 1u);
    std::string before = b.BoardSnapshot();
    // These are the same 112 ticks as for a card that is found, so both clients stay in step.
    b.Tick(112);
    EXPECT_TRUE(b.G().empty());
    EXPECT_EQ(b.BoardSnapshot(), before);
}

TEST_F(MoveActions, ARoundEffectMovementWithNoCardToMoveGivesUpInsteadOfWaitingForever) {
    auto* moment = kyx::GameObject::Create("Moment")->AddComponent<MomentCard>();
    // The card is filed under the mode and round that are current once the mode is set below; both
    // must match for its list to run.
    b.roundEffects().PendingList(RoundEffectMode::TurnSt1, b.game().round)->push_back(moment);
    b.roundEffects().mode = RoundEffectMode::TurnSt1;
    auto stuck = std::make_shared<CommDragConsequence>(std::vector<CommunityCard*>{}, 1, false, false, false);
    moment->list.push_back(stuck);
    // The first tick gives the action its origin, and the second finds no card to move and drops
    // it.
    b.Tick();
    EXPECT_EQ(stuck->origin, ActionOrigins::roundEffect);
    b.Tick();
    EXPECT_TRUE(moment->list.empty());
}

}  // namespace
