// The lasting-effect frame: placement by a drop onto a slot, the slot draw, the checks, the
// removal by request, and the refusals, on the two-client fixture with exact agreement.
#include <gtest/gtest.h>

#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "tests/cards/effects/LastingScenario.h"
#include "tests/support/LogCapture.h"

using namespace kyx::test;

namespace {

const std::string kDraws = R"({"requiresDraw":true})";

TEST(LastingEffectFrame, ConvertRowNumberToIndexGivesTheSlotsAndLogsOtherRows) {
    kyx::test::LogCapture log;
    for (auto [row, slot] : {std::pair{1, 0}, {2, 1}, {4, 2}, {5, 3}, {3, -1}, {0, -1}, {6, -1}})
        EXPECT_EQ(LastingEffectBase::ConvertRowNumberToIndex(row), slot) << row;
    EXPECT_TRUE(log.Contains("INVALID ROW NUMBER: 3"));
}

TEST(LastingEffectFrame, ADropOnASlotPlacesTheCardWithItsSlotDrawOnBothClients) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 6 | 4: 9");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    LastingEffectBase* card = s.Slot(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(s.DrawnIn(1), "13");
    EXPECT_EQ(card->colorDrown, CardColors::red);
    EXPECT_EQ(card->position.y, s->host().board().rowEffectCardY - 1) << "a step lower than one without";
    EXPECT_EQ(card->displaySize, DisplaySize::smallFactRow);
    EXPECT_EQ(s.Row(1), (Names{"6"})) << "the drawn card joins no row";
}

TEST(LastingEffectFrame, ACardWithoutASlotDrawSitsLowerAndSmallerAndTheOpponentsRowIsMirrored) {
    LastingScenario s({Lasting("ColorChangeLEC", R"({"color":"purple"})")}, "2: 6", true);
    s.GuestPlaces(kFirst, 2);  // the guest's row 2 is the host's row 4
    LastingEffectBase* card = s.Slot(4);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardDrown, nullptr);
    EXPECT_EQ(card->position.y, s->host().board().rowEffectCardY);
    EXPECT_EQ(card->displaySize, DisplaySize::smallCommRow);
    EXPECT_EQ(card->currentOwner, s->guest().name());
}

TEST(LastingEffectFrame, DropsOffTheSlotsOrOnADivisionLinePlaceNothing) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 6");
    float between12 = 0, neutral = 0;
    s->match.With(s->host(), [&] {
        between12 = s->host().board().xDivisions[2];
        neutral = s->host().board().xPositions[3];
    });
    EXPECT_FALSE(s.DropAt(kFirst, between12));
    EXPECT_FALSE(s.DropAt(kFirst, neutral)) << "row 3 has no slot";
}

// A slot filled between two drags is not offered again: each drag works the slots out afresh.
TEST(LastingEffectFrame, EachDragRecomputesTheFreeSlots) {
    LastingScenario s({Lasting("MouseTrap", kDraws), Lasting("Bladestorm", kDraws)}, "1: 6");
    float row1 = 0;
    s->match.With(s->host(), [&] { row1 = s->host().board().xPositions[1]; });
    // A first drag of the second card works out every slot free; it is dropped off the board.
    s->match.With(s->host(), [&] {
        FactionCard* card = s->host().factions().FindInHand(s->host().name(), kSecond);
        card->TryStartDrag();
        card->AsLastingEffect()->DragOverBoard();
        card->transform().SetPosition({0, -40, -10});
        card->OnReleaseDrag();
    });
    s.Place(kFirst, 1);
    EXPECT_FALSE(s.DropAt(kSecond, row1)) << "the slot of row 1 was filled since";
    EXPECT_EQ(s.Slot(1)->cardID, kFirst);
}

TEST(LastingEffectFrame, APlacementIntoARowWithoutASlotIsRefused) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 6", true);
    kyx::test::LogCapture log;
    const std::string guest = s->guest().name();
    // The guest's client sends a placement into the neutral row, which no drop can make.
    s->match.With(s->guest(), [&] {
        s->guest().hub.SendAction(guest + "/PlaceLastingEffectAction/" + kFirst + "/3/" + guest +
                                  "/gameManager");
    });
    EXPECT_TRUE(s.Settled("after the bad placement"));
    EXPECT_TRUE(log.Contains("no row with a lasting-effect slot"));
    for (int row : {1, 2, 4, 5}) EXPECT_EQ(s.Slot(row), nullptr);
}

TEST(LastingEffectFrame, AnEmptyDeckSkipsTheSlotDrawAndTheCardNeverActs) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 5 13");
    s->KeepInDeck(0);
    s.Place(kFirst, 1);
    ASSERT_NE(s.Slot(1), nullptr);
    EXPECT_EQ(s.DrawnIn(1), "");
    s.MoveAndCheck("5", 1);
    EXPECT_EQ(s.Row(1), (Names{"13", "5"}));
}

TEST(LastingEffectFrame, APlacementOntoATakenSlotChangesNothing) {
    LastingScenario s({Lasting("MouseTrap", kDraws), Lasting("Bladestorm", kDraws)}, "1: 6");
    s.Place(kFirst, 1);
    // A script's play-now placement finds the slot taken by then: it ends without holding the match.
    s->match.Queue(s->host(), std::make_shared<PlaceLastingEffectRequest>(kSecond, 1, false));
    EXPECT_TRUE(s.Settled("after the placement onto the taken slot"));
    EXPECT_EQ(s.Slot(1)->cardID, kFirst);
    EXPECT_TRUE(s->host().game().pendingActions.empty());
    s->match.With(s->host(), [&] {
        EXPECT_NE(s->host().factions().FindInHand(s->host().name(), kSecond), nullptr)
            << "it stays in the hand";
    });
}

// A card with no slot to go to is not offered as playable, so no choice of a slot can wait for
// ever; the card that acts on a taken slot still is.
TEST(LastingEffectFrame, WithEverySlotTakenOnlyTheCardThatActsOnASlotCanBePlayed) {
    const std::string plus = R"({"colorToAffect1":"blue","colorToAffect2":"green"})";
    LastingScenario s(
        {Lasting("ColorChangeLEC", R"({"color":"purple"})"), Lasting("ColorChangeLEC", R"({"color":"red"})"),
         Lasting("ColorChangeLEC", R"({"color":"blue"})"), Lasting("Scrambler"),
         Lasting("ColorChangeLEC", R"({"color":"gray"})"), Lasting("Plus5Minus5", plus)},
        "1: 6");
    for (int i = 0; i < 4; ++i)
        s.Place(LastingID(static_cast<size_t>(i)), LastingEffectBase::kSlotRows[static_cast<size_t>(i)]);
    s->match.With(s->host(), [&] {
        auto& fm = s->host().factions();
        EXPECT_FALSE(fm.FindInHand(s->host().name(), LastingID(4))->CanPlayRightNow());
        EXPECT_TRUE(fm.FindInHand(s->host().name(), LastingID(5))->CanPlayRightNow());
    });
}

TEST(LastingEffectFrame, WithOnlyDrawReactingCardsAMoveCheckSendsNothing) {
    LastingScenario s({Lasting("Inventor", R"({"requiresDraw":true,"trigger":"commDraw"})")}, "1: 6");
    s.Place(kFirst, 5);
    const size_t before = s->host().hub.sent.size();
    s.MoveAndCheck("6", 2);
    EXPECT_EQ(s->host().hub.sent.size(), before);
}

TEST(LastingEffectFrame, ARemovalByRequestTakesTheCardAndItsDrawnCardOnBothClients) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 6");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    // As the dispatcher builds it on both clients from a script's removal request.
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.Queue(*c, std::make_shared<RemoveLECAction>(kFirst, s->host().name()));
    EXPECT_TRUE(s.Settled("after the removal"));
    EXPECT_EQ(s.Slot(1), nullptr);
    EXPECT_EQ(s.Afterlife().back(), "13");
    EXPECT_EQ(s->host().factions().p1Discard.back()->cardID, kFirst);
    EXPECT_TRUE(s->host().factions().rowEffects.empty());
}

// A second copy of the placed card's id joins the owner's pool later, as a copy drawn after it
// would: the removal still takes the placed copy, on both clients.
TEST(LastingEffectFrame, ARemovalTakesThePlacedCopyOfAnIdTheOwnerHoldsTwice) {
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "1: 6");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    FactionCardData data = Lasting("MouseTrap", kDraws);
    data.cardID = kFirst;
    const std::string owner = s->host().name();
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.With(*c, [&] {
            FactionManager& fm = c->factions();
            FactionCard* copy = fm.MakeCard(data);
            copy->owner = owner;
            fm.PoolOf(owner).push_back(copy);
        });
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.Queue(*c, std::make_shared<RemoveLECAction>(kFirst, owner));
    EXPECT_TRUE(s.Settled("after the removal"));
    EXPECT_EQ(s.Slot(1), nullptr);
    EXPECT_EQ(s.Afterlife().back(), "13");
    EXPECT_TRUE(s->host().factions().rowEffects.empty());
}

TEST(LastingEffectFrame, TwoMoveReactingCardsReactInTheOrderOfPlacement) {
    // Both kill red cards arriving in their rows: each kill runs after the other's.
    LastingScenario s({Lasting("MouseTrap", kDraws), Lasting("MouseTrap", kDraws)}, "3: 5 5.1");
    s.OnTopOfDeck({"13", "13.1"});
    s.Place(kFirst, 1);
    s.Place(kSecond, 4);
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.With(*c, [&, c] {
            CardManager& cm = c->board();
            cm.MoveCard(cm.GetCommunityCardFromID(kyx::test::BoardTextId("5")), c == &s->host() ? 1 : 5);
            cm.MoveCard(cm.GetCommunityCardFromID(kyx::test::BoardTextId("5.1")), c == &s->host() ? 4 : 2);
        });
    s.MoveAndCheck("5", 1);
    EXPECT_EQ(s.Row(1), Names{});
    EXPECT_EQ(s.Row(4), Names{});
    const Names afterlife = s.Afterlife();
    ASSERT_GE(afterlife.size(), 2u);
    EXPECT_EQ(Names(afterlife.end() - 2, afterlife.end()), (Names{"5", "5.1"}));
}

}  // namespace
