/*
 * Checks the actions that change a card's status, value or colour, both as text and tick by tick.
 * A request pushed onto the faction list must send its string and stay until that string comes
 * back. A string given to Feed builds its action at once, and the test then counts ticks until
 * RunOut has emptied the list. Results are read from the card and from the records kept by the
 * fixture's hooks. Tick and RunOut continue from where the last call stopped, so the expected
 * numbers build on each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "src/actions/StatusActions.h"
#include "src/match/InGameEvents.h"
#include "tests/actions/board/BoardChangeFixture.h"

using kyx::test::BoardChange;

namespace {

class StatusActions : public ::testing::Test {
  protected:
    BoardChange c;
};

TEST_F(StatusActions, EachRequestSendsItsStringAndLeavesOnItsEcho) {
    CommunityCard* x = c.Deal(2, CardColors::green);
    CommunityCard* y = c.Deal(4, CardColors::red);
    const std::string X = x->cardID, Y = y->cardID;
    // make is a function and not a ready action, so a request is built only when the loop reaches
    // it. In the strings a missing source card is written null/null, and a present one as its id
    // and owner, such as 01-1-001/Alice.
    struct Case {
        std::function<ActionPtr()> make;
        std::string wire;
    } cases[] = {
        {[&] { return std::make_shared<CommFreezeRequest>(x, nullptr); },
         "Alice/CommFreezeAction/" + X + "/null/null/faction/None"},
        {[&] { return std::make_shared<CommProtectRequest>(x, c.card); },
         "Alice/CommProtectAction/" + X + "/01-1-001/Alice/faction/None"},
        {[&] { return std::make_shared<CommValueAddRequest>(x, c.card, -3); },
         "Alice/CommValueAddAction/" + X + "/-3/01-1-001/Alice/faction"},
        {[&] { return std::make_shared<CommValueChangeRequest>(y, nullptr, 9); },
         "Alice/CommValueChangeAction/" + Y + "/9/null/null/faction/None"},
        {[&] { return std::make_shared<ChangeColorRequest>(CardColors::purple, y, c.card); },
         "Alice/ChangeColorAction/" + Y + "/01-1-001/Alice/faction/7/None"},
        {[&] {
             return std::make_shared<AddPointsToListRequest>(std::vector<CommunityCard*>{x, y}, 2, c.card);
         },
         "Alice/AddPointsToListAction/faction/None/2/01-1-001/Alice/" + X + "/" + Y},
        {[&] {
             return std::make_shared<ChangeValuesToListRequest>(std::vector<CommunityCard*>{}, 1, nullptr);
         },
         "Alice/ChangeValuesToListAction/faction/None/1/null/null"},
    };
    for (auto& k : cases) {
        // The pause holds back the echo, so the three extra ticks below can show that the request
        // does not leave by itself.
        c.b.relay().paused = true;
        c.F().push_back(k.make());
        c.Tick();
        ASSERT_FALSE(c.b.SentStrings().empty());
        EXPECT_EQ(c.b.SentStrings().back(), k.wire);
        c.Tick(3);
        EXPECT_EQ(c.F().size(), 1u) << "waits for its echo: " << k.wire;
        c.b.relay().paused = false;
        c.b.relay().Send(k.wire);  // the late echo
        c.RunOut();
        EXPECT_TRUE(c.F().empty()) << k.wire;
    }
}

TEST_F(StatusActions, AValueChangeShowsFiftyTicksInAndHoldsTheListFor131Ticks) {
    CommunityCard* x = c.Deal(1, CardColors::blue);
    int before = x->properties.value;
    c.Feed("Bob/CommValueChangeAction/" + x->cardID + "/42/null/null/faction/None");
    ASSERT_EQ(c.F().size(), 1u);
    c.Tick(50);
    EXPECT_EQ(x->properties.value, before);
    c.Tick();
    EXPECT_EQ(x->properties.value, 42);
    // 51 ticks were run by hand, so RunOut has to return 80 to reach 131.
    EXPECT_EQ(51 + c.RunOut(), 131);
    ASSERT_EQ(c.hooks.records.size(), 1u);
    EXPECT_EQ(c.hooks.records[0].kind, BoardRecord::Kind::CommValueChange);
    EXPECT_EQ(c.hooks.records[0].score, 42);
}

TEST_F(StatusActions, AnAddAndItsOppositeLeaveTheValueButTwoStatusesAndTwoEvents) {
    CommunityCard* x = c.Deal(1, CardColors::blue);
    int before = x->properties.value;
    int events = 0;
    // The event is static and outlives the test, while the handler writes to a local by reference,
    // so it has to be removed before the test ends.
    int handler = InGameEvents::_ChangeCardValue.Add([&](bool) { ++events; });
    c.Feed("Alice/CommValueAddAction/" + x->cardID + "/3/null/null/faction");
    c.RunOut();
    EXPECT_EQ(x->properties.value, before + 3);
    c.Feed("Alice/CommValueAddAction/" + x->cardID + "/-3/null/null/faction");
    c.RunOut();
    InGameEvents::_ChangeCardValue.Remove(handler);
    EXPECT_EQ(x->properties.value, before);
    // Opposite statuses do not cancel out: +3 and -3 bring the value back to its start, but both
    // stay on the card.
    EXPECT_EQ(x->statusManager.CountOf(StatusKind::AddToValue), 2u);
    EXPECT_EQ(events, 2);
}

TEST_F(StatusActions, FreezeAndProtectAddTheirStatusAtTickTenAndLeaveAtThirty) {
    CommunityCard* x = c.Deal(2, CardColors::green);
    c.Feed("Bob/CommFreezeAction/" + x->cardID + "/null/null/faction/None");
    c.Tick(10);
    EXPECT_FALSE(x->statusManager.frozen);
    c.Tick();  // tick 10 counted from the first as 0
    EXPECT_TRUE(x->statusManager.frozen);
    EXPECT_EQ(11 + c.RunOut(), 31);

    // A protection without a father card outlives the card's death.
    c.Feed("Bob/CommProtectAction/" + x->cardID + "/null/null/faction/None");
    c.RunOut();
    EXPECT_TRUE(x->statusManager.allyProtected);
    // The card was frozen in the first half, so this one kill shows both outcomes: the freeze goes
    // and the protection stays.
    c.board().KillCard(x);
    EXPECT_EQ(x->statusManager.CountOf(StatusKind::Protected), 1u);
    EXPECT_FALSE(x->statusManager.frozen);
}

TEST_F(StatusActions, AColourChangeTakesTheLastingEffectsValueAwayAtTheSameTick) {
    struct LastingCard : FactionCard {
        bool IsLastingEffectCard() const override { return true; }
    };
    auto* lec = kyx::GameObject::Create("Lec")->AddComponent<LastingCard>();
    CommunityCard* x = c.Deal(1, CardColors::blue);
    int before = x->properties.value;
    x->statusManager.Add<AddToValueStatus>(lec, 5.f);
    x->statusManager.ModifyCardValue();
    // Without this check the later return to before would also pass if the +5 had never been
    // applied.
    ASSERT_EQ(x->properties.value, before + 5);

    // The colour travels as a number: 4 is red here, as 7 is purple in the request table above.
    c.Feed("Bob/ChangeColorAction/" + x->cardID + "/null/null/faction/4/None");
    c.Tick(10);
    EXPECT_EQ(x->properties.cardColor, CardColors::blue);
    c.Tick();
    EXPECT_EQ(x->properties.cardColor, CardColors::red);
    EXPECT_EQ(x->properties.value, before);
    EXPECT_EQ(11 + c.RunOut(), 31);
    ASSERT_EQ(c.hooks.records.size(), 1u);
    EXPECT_EQ(c.hooks.records[0].color, CardColors::red);
}

TEST_F(StatusActions, ListActionsChangeEveryCardAtTickTenAndAnEmptyListChangesNothing) {
    CommunityCard* x = c.Deal(1, CardColors::blue);
    CommunityCard* y = c.Deal(5, CardColors::red);
    c.Feed("Bob/ChangeValuesToListAction/faction/None/7/null/null/" + x->cardID + "/" + y->cardID);
    c.Tick(10);
    EXPECT_NE(x->properties.value, 7);
    c.Tick();
    EXPECT_EQ(x->properties.value, 7);
    EXPECT_EQ(y->properties.value, 7);
    EXPECT_EQ(11 + c.RunOut(), 27);
    EXPECT_EQ(c.hooks.records.size(), 2u);

    // The two records of the first action would hide whether the empty list adds one of its own.
    c.hooks.records.clear();
    c.Feed("Bob/AddPointsToListAction/faction/None/7/null/null");
    // An empty list skips the cards but not the time: the action still takes the full 27 ticks.
    EXPECT_EQ(c.RunOut(), 27);
    EXPECT_TRUE(c.hooks.records.empty());
    // An add of 7 that reached x would show 14 here.
    EXPECT_EQ(x->properties.value, 7);
}

TEST_F(StatusActions, TheDrawIconRequestSendsOnlyWhenANeutralCardIsDark) {
    CommunityCard* lit = c.Deal(3, CardColors::blue);
    CommunityCard* dark = c.Deal(3, CardColors::green);
    lit->statusManager.Add<ActiveDrawIconsStatus>();
    lit->statusManager.UpdateStatus();
    dark->statusManager.RemoveActiveDrawsStatus();
    dark->statusManager.UpdateStatus();
    ASSERT_FALSE(dark->statusManager.activeDraws);

    // Strings may have been sent already, so the counts below are taken relative to this one.
    size_t sent = c.b.SentStrings().size();
    c.b.G().push_back(std::make_shared<AddActiveDrawsStatusRequest>());
    c.card->actions.clear();
    c.b.factions().pendingFactionCards.clear();  // the match's own list runs
    c.b.Settle();
    ASSERT_EQ(c.b.SentStrings().size(), sent + 1);
    // The string names no card, so the action finds the dark ones on the board itself when the
    // echo arrives.
    EXPECT_EQ(c.b.SentStrings().back(), "Alice/AddActiveDrawsStatusAction/gameManager/None");
    EXPECT_TRUE(dark->statusManager.activeDraws);
    EXPECT_EQ(lit->statusManager.CountOf(StatusKind::ActiveDrawIcons), 1u);

    // All lit: nothing is sent and the request is gone in the same tick.
    c.b.G().push_back(std::make_shared<AddActiveDrawsStatusRequest>());
    c.b.Tick();
    EXPECT_TRUE(c.b.G().empty());
    EXPECT_EQ(c.b.SentStrings().size(), sent + 1);
}

}  // namespace
