/*
 * Checks where a dragged card may land and what a drop sets off: the row it ends in, the movements
 * spent, the strings sent out and the hooks called. The first fixture drops cards straight onto
 * row centres or calls the release itself, while the fixture derived from it sends pointer, touch
 * and key events through the event system and the input manager. A typical test deals a card,
 * queues a drag action, ticks once so the card is on offer, and then drops it. Refused drops are
 * checked as closely as accepted ones, since they must leave the card in its row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "src/match/KYX_InputManager.h"
#include "src/match/TurnControl.h"
#include "engine/core/Engine.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/support/MatchHarness.h"

using kyx::Vector2;
using kyx::Vector3;
using kyx::test::CardBoard;

namespace {

// Gives the first match in deck order, or nullptr when no deck card has that starting position.
CommunityCard* DeckCardWith(CardManager& board, StartingPosition position) {
    for (CommunityCard* card : board.deckCards)
        if (card->properties.startingPosition == position) return card;
    return nullptr;
}

// Compares pointers, so it finds this very card object and not another copy with the same values.
bool Holds(const std::vector<CommunityCard*>& list, const CommunityCard* card) {
    return std::find(list.begin(), list.end(), card) != list.end();
}

class CardDrag : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so each one works on its own
    // CardBoard.
    CardBoard b;
    // Hands out a reference and not a copy, so a test that compares before and after must save the
    // size first.
    const std::vector<std::string>& Sent() { return b.SentStrings(); }
};

TEST_F(CardDrag, AStartingCardLandsOnlyInTheRowOfItsStartingPosition) {
    CommunityCard* card = DeckCardWith(b.board(), StartingPosition::recruits);
    ASSERT_TRUE(card);
    // Row 3 is no starting row for a recruit, so a refused drop (still 3) and an accepted one (2)
    // can't be confused.
    b.DealId(3, card->cardID);
    b.game().turnControl->drawPhase = 1;
    auto pick = b.Queue<CommDrag>(std::vector<CommunityCard*>{card});
    b.Tick();
    // An assertion that stops the test, because the drops below mean nothing unless the pick has
    // started.
    ASSERT_TRUE(pick->inProcess);
    // The expected colour is worked out from the card itself, so the check holds whichever recruit
    // the deck search found.
    EXPECT_EQ(card->cardParticleState,
              card->properties.factionDraws ? CardParticleState::yellow : CardParticleState::white);
    size_t sentBefore = Sent().size();

    b.DropAt(card, b.RowCentre(1));  // a recruit belongs in row 2
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
    // A refused drop must stay local: no string goes out, and the pick stays open for the next
    // try.
    EXPECT_EQ(Sent().size(), sentBefore);
    EXPECT_EQ(b.G().size(), 1u);

    b.DropAt(card, b.RowCentre(2));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 2);
    ASSERT_EQ(Sent().size(), sentBefore + 1);
    // The string names the sender, the action, the card and then the row it landed in, here 2.
    EXPECT_EQ(Sent().back(), "Alice/CommDrag/" + card->cardID + "/2/1");
    EXPECT_EQ(b.game().turnControl->startingCard, card);
    EXPECT_TRUE(b.G().empty());
    EXPECT_FALSE(b.hub().IsWaitingForServer());  // the pick waits for nothing
    EXPECT_EQ(b.hooks.moves.back(), (std::pair<std::string, int>{card->cardID, 2}));

    // Its own echo neither moves it again nor queues anything.
    b.Tick(3);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 2);
    EXPECT_TRUE(b.G().empty());
}

TEST_F(CardDrag, OnTheOpponentsTurnNoDropCounts) {
    CommunityCard* card = DeckCardWith(b.board(), StartingPosition::allies);
    b.DealId(3, card->cardID);
    b.Queue<CommDrag>(std::vector<CommunityCard*>{card});
    b.Tick();
    // The turn changes after the tick, so the pick is already on offer when it stops being this
    // player's turn. Row 0 is the right row for an ally, which leaves the turn as the one reason
    // to refuse the drop.
    b.game().turn = 2;
    b.DropAt(card, b.RowCentre(0));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);

    CommunityCard* other = b.Deal(4, CardColors::red);
    b.G().clear();
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{other}, 1, false, false, false);
    b.Tick();
    // Row 3 is one step from row 4 and so within the single movement; again just the turn can
    // refuse it.
    b.DropAt(other, b.RowCentre(3));
    EXPECT_EQ(b.board().FindCurrentPosition(other), 4);
}

TEST_F(CardDrag, TwoMovementsSpentOneByOneSendTwoMovesAndEndAfterTheSecondEcho) {
    CommunityCard* card = b.Deal(4, CardColors::green);
    // The action is kept in a variable because its counters are read after each drop. Positive
    // movements lead towards row 0, so two of them from row 4 reach rows 3 and 2.
    auto move = b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 2, false, false, false);
    b.Tick();
    EXPECT_TRUE(card->possibleSelect);
    EXPECT_EQ(card->displaySize, DisplaySize::iaDrag);

    b.DropAt(card, b.RowCentre(3));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
    // One row travelled, from 4 to 3, costs one of the two movements.
    EXPECT_EQ(move->remainingMovements, 1);
    // The two numbers after the card are the row it left and the row it reached.
    EXPECT_EQ(Sent().back(), "Alice/CommDragConsequence/" + card->cardID + "/4/3/gameManager/None/0");
    EXPECT_TRUE(card->possibleSelect);  // offered again
    EXPECT_FALSE(move->moveFinished);
    EXPECT_EQ(b.hooks.movementsChanged, -1);

    b.relay().paused = true;  // the server holds the second echo back
    b.Tick();
    b.DropAt(card, b.RowCentre(2));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 2);
    // Finished is not the same as gone: the last movement is spent at the drop, but the action
    // stays until its own string has come back.
    EXPECT_TRUE(move->moveFinished);
    EXPECT_EQ(move->remainingMovements, 0);
    b.Tick(20);
    ASSERT_EQ(b.G().size(), 1u);  // still waiting for its own second string
    b.relay().paused = false;
    // The string is taken from the sent list and fed back by hand, so it is exactly the one the
    // action waits for.
    b.relay().Send(Sent().back());
    b.Tick(2);
    EXPECT_TRUE(b.G().empty());
    EXPECT_EQ(b.board().FindCurrentPosition(card), 2);
}

TEST_F(CardDrag, AllInOneDropAcceptsOnlyTheFarRowAndSpendsEverything) {
    CommunityCard* card = b.Deal(4, CardColors::green);
    // The first flag makes a move ambivalent, the second demands all movements in one drop. With
    // both movements due at once, row 4 can reach row 2 alone, and row 3 is refused although it
    // lies on the way.
    auto move = b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 2, false, true, false);
    b.Tick();
    // Saved before the refused drop, so the later comparison shows that the resting place itself
    // did not change.
    Vector3 target = card->position;
    size_t sentBefore = Sent().size();
    b.DropAt(card, b.RowCentre(3));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 4);
    EXPECT_EQ(Sent().size(), sentBefore);
    EXPECT_EQ(card->position, target);  // it glides back to where it was
    b.DropAt(card, b.RowCentre(2));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 2);
    // Both movements go in the one drop, so nothing is left to offer the card again.
    EXPECT_EQ(move->remainingMovements, 0);
    EXPECT_TRUE(move->moveFinished);
}

TEST_F(CardDrag, ACardThatReachesAnOuterRowCannotMoveAgain) {
    CommunityCard* card = b.Deal(5, CardColors::blue);
    CommunityCard* second = b.Deal(5, CardColors::blue);
    // Negative movements lead towards row 6. Two cards share the two movements, so the test can
    // tell a card that has dropped out from a move that is over.
    auto move =
        b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card, second}, -2, false, false, false);
    b.Tick();
    b.DropAt(card, b.RowCentre(6));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 6);
    // Row 6 is the last row. The card leaves the list of possible drags even though a movement is
    // still unspent.
    EXPECT_FALSE(Holds(move->possibleDrags, card));
    EXPECT_EQ(card->displaySize, DisplaySize::droppedInRow);
    EXPECT_FALSE(card->possibleSelect);
    EXPECT_TRUE(card->statusManager.allyProtected);
    // The step from 5 to 6 spends -1, so -2 becomes -1 and the second card stays on offer.
    EXPECT_EQ(move->remainingMovements, -1);
    EXPECT_TRUE(second->possibleSelect);
    EXPECT_EQ(b.hooks.stats.back(), "CommAllied:opp");
}

TEST_F(CardDrag, AnAmbivalentMoveOfOneFromRowTwoReachesRowsOneAndThree) {
    CommunityCard* card = b.Deal(2, CardColors::brown);
    auto move = b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, true, false, false);
    b.Tick();
    // Rows 0 and 4 are two steps away and row 2 is the card's own. A refused drop spends nothing,
    // so the same move can be tried with all three before the good one.
    for (int refused : {0, 2, 4}) {
        b.DropAt(card, b.RowCentre(refused));
        EXPECT_EQ(b.board().FindCurrentPosition(card), 2) << refused;
    }
    b.DropAt(card, b.RowCentre(3));
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
    EXPECT_TRUE(move->moveFinished);
}

TEST_F(CardDrag, AMoveToGivenRowsTakesTheArrowInVSorrowAndStaysPutWhenPlainInAnArrowMode) {
    CommunityCard* card = b.Deal(2, CardColors::orange);
    auto move =
        b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, std::vector<int>{4, 5}, false);
    b.Tick();
    b.hooks.SetEffectMode(EffectMode::VSorrowEffect);
    // The drag leaves the card in its row; the arrow names the row the pointer is over.
    card->arrowOnGoodPos = true;
    // The arrow's answer is set by hand. The card itself still lies in row 2, which is not among
    // the given rows, so a landing in row 5 can come from the arrow fields alone.
    card->arrowNewPos = 5;
    card->OnReleaseDrag();
    EXPECT_EQ(b.board().FindCurrentPosition(card), 5);
    EXPECT_TRUE(move->moveFinished);

    // A plain move is judged by the card's own x, which an arrow-mode drag leaves in place.
    b.Settle();
    CommunityCard* plain = b.Deal(4, CardColors::orange);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{plain}, 1, false, false, false);
    b.Tick();
    // Released without having been moved, the card's x is still in row 4, and a card's own row is
    // no move.
    plain->OnReleaseDrag();
    EXPECT_EQ(b.board().FindCurrentPosition(plain), 4);
    b.hooks.SetEffectMode(EffectMode::Normal);
}

TEST_F(CardDrag, AConsequenceNobodyFinishesGivesUpWhenItsTimeRunsOut) {
    CommunityCard* card = b.Deal(4, CardColors::gray);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    EXPECT_TRUE(card->possibleSelect);
    // No drop is made at all. The limit of 2000 makes a move that never gives up fail here and not
    // hang the run.
    EXPECT_TRUE(b.RunUntil([&] { return b.G().empty(); }, 2000));
    EXPECT_FALSE(card->possibleSelect);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 4);
}

// The whole road through the event system: pointer over the card, press, travel, release.
class PointerDrag : public CardDrag {
  protected:
    // Runs after the fixture's members are built, so the board's engine exists by the time the
    // event system is added to it.
    void SetUp() override {
        b.engine().AddSystem(&events);
        kyx::GameObject* cam = kyx::GameObject::Create("Main Camera");
        cam->AddComponent<kyx::Camera>()->orthographicSize = 36;  // 10 pixels per unit
        input = kyx::GameObject::Create("Input")->AddComponent<KYX_InputManager>();
    }
    // The event system belongs to the derived fixture and is destroyed before the board in the
    // base class. It has to leave the engine while both are still alive.
    void TearDown() override { b.engine().RemoveSystem(&events); }
    // Lets the tests think in board units: a point on the plane z = 0 is turned into the pixels
    // that the injected events expect.
    static Vector2 Screen(Vector2 world) { return kyx::EventSystem::WorldToScreen({world.x, world.y, 0}); }
    void Frames(int n) { b.engine().RunFrames(n); }

    kyx::EventSystem events;
    // Points at a component of the game object made in SetUp; the fixture does not own it and must
    // not delete it.
    KYX_InputManager* input = nullptr;
};

TEST_F(PointerDrag, PressTravelAndReleaseDropTheCardWhereThePointerTookIt) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    Frames(60);  // the card settles in its row
    // Taken from the transform, where the card is seen now, and not from card->position, the place
    // it is heading for.
    Vector3 at = card->transform().position();
    events.InjectPointerMove(Screen({at.x, at.y}));
    Frames(1);
    // Hovering comes first: without a card found under the pointer, the press below would have
    // nothing to take hold of.
    ASSERT_EQ(input->cardUnderMouse, card);
    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    EXPECT_EQ(input->startingMouseCard, card);
    // The dragged card stays under the pointer.
    Vector2 over3{b.RowCentre(3), at.y};
    // The button is still down, so this travel is what turns the press into a drag.
    events.InjectPointerMove(Screen(over3));
    Frames(2);
    ASSERT_EQ(input->cardBeingDragged, card);
    EXPECT_EQ(card->displaySize, DisplaySize::drag);
    EXPECT_NEAR(card->transform().position().x, b.RowCentre(3), 0.2);
    events.InjectPointerUp(Screen(over3));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
}

TEST_F(PointerDrag, AShortClickOnAPcPicksTheCardUpAndASecondClickDropsIt) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    // Serves merely as a second place to press; no move is on offer for it.
    CommunityCard* other = b.Deal(1, CardColors::black);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    Frames(60);
    Vector3 at = card->transform().position();
    Vector3 elsewhere = other->transform().position();

    // A press on one card and a release on another is no click.
    events.InjectPointerDown(Screen({elsewhere.x, elsewhere.y}));
    Frames(1);
    events.InjectPointerUp(Screen({at.x, at.y}));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);

    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    // Press and release on the same card count as a click, which lifts the card and leaves it
    // lifted with no button held.
    events.InjectPointerUp(Screen({at.x, at.y}));
    Frames(1);
    ASSERT_EQ(input->cardBeingDragged, card);

    // It now follows the pointer; the next click (press and release) drops it there.
    Vector2 over3{b.RowCentre(3), at.y};
    events.InjectPointerMove(Screen(over3));
    Frames(2);
    events.InjectPointerDown(Screen(over3));
    Frames(1);
    events.InjectPointerUp(Screen(over3));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
}

TEST_F(PointerDrag, OnAPhoneATapZoomsAndAHeldFingerDragsTheCard) {
    // Set before any input, as the same short press that lifts a card on a PC must zoom it on a
    // phone.
    b.hooks.pc = false;
    CommunityCard* card = b.Deal(4, CardColors::red);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    Frames(60);
    Vector3 at = card->transform().position();
    Vector2 on = Screen({at.x, at.y});

    // The two flags mark the start and the end of a touch. With both false, as further down, the
    // finger has just moved.
    events.InjectTouch(0, on, true, false);
    Frames(1);
    events.InjectTouch(0, on, false, true);
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);  // a tap never picks a card up here
    EXPECT_EQ(b.board().cardShowing, card);
    b.board().StopShowingCard();
    Frames(30);

    // Read again, because the zoom took the card away from its place and back.
    at = card->transform().position();
    on = Screen({at.x, at.y});
    events.InjectTouch(0, on, true, false);
    Frames(15);  // held past the click time
    ASSERT_EQ(input->cardBeingDragged, card);
    Vector2 over3 = Screen({b.RowCentre(3), at.y});
    events.InjectTouch(0, over3, false, false);
    Frames(2);
    events.InjectTouch(0, over3, false, true);
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
}

// Fast clicks, touchpads, remote desktops and slow frames put a press and its release into one
// frame; a tap can come and go within one too.
TEST_F(PointerDrag, APressAndReleaseInsideOneFrameStillClickTapAndDrop) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    Frames(60);
    Vector3 at = card->transform().position();
    // Both halves of the click are waiting before the next frame runs, so the input manager has to
    // handle them together.
    events.InjectClick(Screen({at.x, at.y}));
    Frames(1);
    ASSERT_EQ(input->cardBeingDragged, card) << "the click lifts the card";
    Vector2 over3{b.RowCentre(3), at.y};
    events.InjectPointerMove(Screen(over3));
    Frames(2);
    events.InjectClick(Screen(over3));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr) << "the next click drops it";
    EXPECT_EQ(b.board().FindCurrentPosition(card), 3);
    b.Settle();

    // A release and a new press in one frame: the release ends the old press first.
    CommunityCard* next = b.Deal(4, CardColors::red);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{next}, 1, false, false, false);
    b.Tick();
    Frames(60);
    at = next->transform().position();
    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    // Order matters here: the release completes the first click and lifts the card, and the press
    // that follows must not drop it yet.
    events.InjectPointerUp(Screen({at.x, at.y}));
    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, next) << "the first click lifted it";
    // The second press is still down after the frame, so the release just before it must not have
    // cleared the held state.
    EXPECT_TRUE(input->PrimaryHeld());
    events.InjectPointerUp(Screen({at.x, at.y}));
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr) << "the second press's release drops it";

    // On a phone a tap shorter than a frame zooms the card.
    b.hooks.pc = false;
    Frames(60);
    // The first card now lies in row 3 with its move spent, so its place is read anew and the tap
    // finds no drag on offer.
    at = card->transform().position();
    events.InjectTouch(0, Screen({at.x, at.y}), true, false);
    events.InjectTouch(0, Screen({at.x, at.y}), false, true);
    Frames(1);
    EXPECT_EQ(b.board().cardShowing, card);
}

// A zoomed card goes back on a right-click, Escape or a click elsewhere; a click on another card
// zooms that one instead.
TEST_F(PointerDrag, AZoomedCardClosesOnRightClickEscapeOrAClickElsewhere) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    CommunityCard* other = b.Deal(1, CardColors::black);
    b.game().round = 1;
    Frames(60);
    const Vector2 on = Screen({card->transform().position().x, card->transform().position().y});
    const Vector2 onOther = Screen({other->transform().position().x, other->transform().position().y});
    // x = 0 is the middle of row 3, while this test deals into rows 4 and 1, so the click hits
    // neither card.
    const Vector2 empty = Screen({0, -30});
    auto zoom = [&] {
        events.InjectPointerMove(on);
        events.InjectClick(on);  // no drag on offer: a click zooms
        Frames(1);
        // An ASSERT that fails leaves just this lambda; the test itself goes on with the next
        // step.
        ASSERT_EQ(b.board().cardShowing, card);
        Frames(30);
    };
    // Lambdas have distinct types, so std::function is what lets them share an array. They capture
    // by reference and must run inside this test.
    const std::function<void()> closers[] = {
        [&] {
            events.InjectPointerDown(empty, kyx::PointerButton::Right);
            events.InjectPointerUp(empty, kyx::PointerButton::Right);
        },
        [&] {
            // A right-click on the zoomed card itself closes it as well, so the place does not
            // matter for that button.
            events.InjectPointerDown(on, kyx::PointerButton::Right);
            events.InjectPointerUp(on, kyx::PointerButton::Right);
        },
        [&] {
            events.InjectKeyDown(kyx::Keys::Escape);
            events.InjectKeyUp(kyx::Keys::Escape);
        },
        [&] { events.InjectClick(empty); },
    };
    for (size_t i = 0; i < std::size(closers); ++i) {
        // Each closer needs a card that is zoomed afresh, because the one before has just closed
        // it.
        zoom();
        closers[i]();
        Frames(1);
        // The zoom ends within one frame, whereas the display size is checked after 60 more, when
        // the card has had time to return.
        EXPECT_EQ(b.board().cardShowing, nullptr) << "closer " << i;
        Frames(60);
        EXPECT_EQ(card->displaySize, DisplaySize::normal) << "closer " << i;
    }
    zoom();
    events.InjectPointerMove(onOther);
    events.InjectClick(onOther);
    Frames(1);
    EXPECT_EQ(b.board().cardShowing, other);
    EXPECT_EQ(card->displaySize, DisplaySize::normal);
}

// The camera is orthographic: the held card sits exactly under the pointer wherever it goes, and
// the outer rows take a drop over their whole width.
TEST_F(PointerDrag, TheHeldCardStaysUnderThePointerAndEveryRowTakesTheDropWhereItIsSeen) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    // Four movements from row 4 reach as far as row 0, where the card is dropped at the end.
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 4, false, false, false);
    b.Tick();
    Frames(60);
    Vector3 at = card->transform().position();
    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    // Row r lies between d[r] and d[r + 1], so d[1] - 0.5 is just inside the inner edge of row 0.
    const auto& d = b.board().xDivisions;
    // Row 6 is out of reach for this move, yet the card must follow the pointer there too: reach
    // is judged at the release and not on the way.
    const Vector2 points[] = {{b.RowCentre(0), 10}, {d[1] - 0.5f, -12}, {b.RowCentre(6), 0}, {0, 20}};
    for (Vector2 p : points) {
        events.InjectPointerMove(Screen(p));
        Frames(2);
        ASSERT_EQ(input->cardBeingDragged, card);
        EXPECT_NEAR(card->transform().position().x, p.x, 0.15) << p.x << "," << p.y;
        EXPECT_NEAR(card->transform().position().y, p.y, 0.15) << p.x << "," << p.y;
    }
    // The back row's far edge: the card is seen there, so it lands there.
    Vector2 backEdge{d[0] + 1, at.y};
    events.InjectPointerMove(Screen(backEdge));
    Frames(2);
    events.InjectPointerUp(Screen(backEdge));
    Frames(1);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 0);
}

TEST_F(PointerDrag, AReleaseAnywhereEndsTheDragAndAnOffBoardDropReturnsTheCard) {
    CommunityCard* card = b.Deal(4, CardColors::red);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, 1, false, false, false);
    b.Tick();
    Frames(60);
    Vector3 at = card->transform().position();
    events.InjectPointerDown(Screen({at.x, at.y}));
    Frames(1);
    // x = 60 lies beyond the last boundary at 52.5, so the release is over no row at all.
    Vector2 away = Screen({60, -30});
    events.InjectPointerMove(away);
    Frames(2);
    ASSERT_EQ(input->cardBeingDragged, card);
    events.InjectPointerUp(away);
    Frames(1);
    EXPECT_EQ(input->cardBeingDragged, nullptr);
    EXPECT_EQ(b.board().FindCurrentPosition(card), 4);
    Frames(90);  // back over its place, still lifted as one of the cards on offer
    // The refused drop spent nothing, so the move is still open and keeps the card in its lifted
    // size.
    EXPECT_EQ(card->displaySize, DisplaySize::iaDrag);
    EXPECT_NEAR(card->transform().position().x, card->position.x, 0.01);
    EXPECT_NEAR(card->transform().position().y, card->position.y, 0.01);
}

TEST_F(CardDrag, TheArrowPointsAtTheNeighbouringRowUnderThePointOrTurnsRed) {
    CommunityCard* fromTwo = b.Deal(2, CardColors::gray);
    CommunityCard* fromFour = b.Deal(4, CardColors::gray);
    const auto& d = b.board().xDivisions;
    struct Case {
        CommunityCard* card;
        float x;
        int row;  // -1: red
    };
    // The arrow accepts the direct neighbours. From row 2, x = -7.4 is just inside row 3 and -30
    // is in row 1, while -45 (row 0) and 30 (row 5) are too far. From row 4, 30 is a neighbour and
    // -30 is not.
    const Case cases[] = {
        {fromTwo, 0, 3},   {fromTwo, -7.4f, 3}, {fromTwo, -30, 1}, {fromTwo, -45, -1},
        {fromTwo, 30, -1}, {fromFour, 0, 3},    {fromFour, 30, 5}, {fromFour, -30, -1},
    };
    // The hovered row is the arrow's target; off target none stays marked from the case before.
    for (const auto& c : cases) {
        c.card->CheckArrowPos({c.x, 0, -10}, d);
        EXPECT_EQ(c.card->arrowNewPos, c.row) << "x=" << c.x;
        EXPECT_EQ(c.card->arrowOnGoodPos, c.row >= 0) << "x=" << c.x;
        ASSERT_FALSE(b.hooks.hovered.empty());
        EXPECT_EQ(b.hooks.hovered.back(), c.row) << "x=" << c.x;
    }
    // Over given rows the outer rows answer only near their inner edge.
    const std::pair<float, int> outer[] = {{-36, 0}, {36, 6}, {45, -1}};
    for (auto [x, row] : outer) {
        // A list of rows replaces the neighbour rule. By the board's boundaries 36 still lies in
        // row 5 yet answers row 6, while 45, well inside row 6, answers none.
        fromTwo->CheckArrowPos({x, 0, -10}, d, {0, 6});
        EXPECT_EQ(fromTwo->arrowNewPos, row) << "x=" << x;
        EXPECT_EQ(b.hooks.hovered.back(), row) << "x=" << x;
    }
}

TEST_F(PointerDrag, InPhantomAndQuattroModesThePointerDecidesByTheCardsOwnDivisions) {
    b.hooks.SetEffectMode(EffectMode::PhantomEffect);
    CommunityCard* card = b.Deal(2, CardColors::orange);
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{card}, std::vector<int>{5, 6}, false);
    b.Tick();
    // x = 39 lies in row 6 of the board but in row 5 of the card's own boundaries.
    events.InjectPointerMove(Screen({39, 0}));
    // The frame lets the new pointer place arrive before the release is judged by it.
    Frames(1);
    card->OnReleaseDrag();
    EXPECT_EQ(b.board().FindCurrentPosition(card), 5);
    b.Settle();

    b.hooks.SetEffectMode(EffectMode::QuattroEffect);
    CommunityCard* other = b.Deal(4, CardColors::orange);
    // Ambivalent with one movement, so rows 3 and 5 are the targets and row 4 counts as staying
    // put.
    b.Queue<CommDragConsequence>(std::vector<CommunityCard*>{other}, 1, true, false, false);
    b.Tick();
    // x = 24 would be row 5 on the board; by the card's boundaries it is its own row 4.
    events.InjectPointerMove(Screen({24, 0}));
    Frames(1);
    other->OnReleaseDrag();
    EXPECT_EQ(b.board().FindCurrentPosition(other), 4);
    // The refused release left the move open, so the same card can be released again, now at an x
    // that is in row 5 by both sets of boundaries.
    events.InjectPointerMove(Screen({30, 0}));
    Frames(1);
    other->OnReleaseDrag();
    EXPECT_EQ(b.board().FindCurrentPosition(other), 5);
    EXPECT_EQ(other->oldRowPos, 5);
    b.hooks.SetEffectMode(EffectMode::Normal);
}

}  // namespace
