// The shared step machine, the named board filters, the selections and the skip.
#include <gtest/gtest.h>

#include "src/actions/SelectionActions.h"
#include "src/cards/faction/CardScript.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchSkip.h"
#include "tests/cards/faction/FactionWorld.h"

using kyx::test::Comm;
using kyx::test::FactionWorld;

namespace {

// Stage 2 finds no candidate (lost); stage 1 asks for a red card; stage 0 does not exist.
class StageProbe : public CardScript {
  public:
    // Stages count down, so the counter starts at the first stage to run, 2, and the probe ends
    // when stage 0 is asked for.
    StageProbe() {
        form = StepForm::Stages;
        stepCounter = 2;
    }
    std::vector<std::string> log;
    // Counts every call of Step, including the one that returns false, which lets the test show
    // that the counter is not read again after the finish.
    int stepsRead = 0;

  protected:
    // Returning true spends the stage, even if nothing was appended to the action list; returning
    // false says that there is no such stage and finishes the card.
    bool Step(int stage) override {
        ++stepsRead;
        if (stage == 2) {
            if (Candidates(CardFilter().InnerRows().Colour(CardColors::purple)).empty())
                log.push_back("lost");
            return true;
        }
        if (stage != 1) return false;
        // The lambda runs when the pick is harvested, some ticks after this call, so the log entry
        // proves the answer and not the request. The false makes the pick one that cannot be
        // skipped.
        PickCard(Candidates(CardFilter().InnerRows().Colour(CardColors::red)), "PICK", false,
                 [this](CommunityCard& card) { log.push_back("picked " + card.cardID); });
        return true;
    }
};

// Two skippable picks, counted down; a skip spends the step without a request.
class SkipProbe : public CardScript {
  public:
    SkipProbe() { stepCounter = 2; }
    int offered = 0;

  protected:
    // Ignores the stage and offers the same pick each time, so the count tells how many steps were
    // entered.
    bool Step(int) override {
        ++offered;
        PickCard(Candidates(CardFilter().InnerRows()), "PICK", true, [](CommunityCard&) {});
        return true;
    }
};

// Puts the script straight into the pending list, with no hand and no drag. The id and owner set
// here come back in the removal message that the first test expects.
template <class Script>
Script* Play(FactionWorld& world) {
    auto* card = kyx::GameObject::Create("probe")->AddComponent<Script>();
    card->cardID = "02-1-019";
    card->owner = card->currentOwner = "Alice";
    world.factions->pendingFactionCards.push_back(card);
    return card;
}

TEST(CardScriptFrame, StagesRunInOrderALostStageIsSpentAndTheFinishGoesOutOnce) {
    FactionWorld world;

    // The only card on the board is red: stage 2 looks for purple and is lost, stage 1 finds
    // exactly one candidate.
    CommunityCard* red = world.Place(Comm("00-4-001", 5, CardColors::red), 2);
    auto* card = Play<StageProbe>(world);
    world.Tick();  // start tick
    EXPECT_TRUE(card->inProcess);
    EXPECT_TRUE(card->actions.empty());
    world.Tick();  // stage 2: nothing appended
    EXPECT_EQ(card->log, (std::vector<std::string>{"lost"}));
    EXPECT_TRUE(card->actions.empty());
    world.Tick();  // stage 1: the pick
    ASSERT_EQ(card->actions.size(), 1u);
    world.Tick();  // the pick shows
    EXPECT_TRUE(red->possibleSelect);
    world.Tick();  // waits for the player, no time-out
    EXPECT_EQ(card->actions.size(), 1u);
    // Stands in for the player's click. The harvest must clear it again, or a following pick would
    // find an answer already waiting.
    world.board->selectedCard = red;
    world.Tick();  // harvested, and the pick leaves
    EXPECT_EQ(card->log.back(), "picked 00-4-001");
    EXPECT_EQ(world.board->selectedCard, nullptr);
    EXPECT_TRUE(world.RunUntil([&] { return world.factions->pendingFactionCards.empty(); }, 20));
    EXPECT_EQ(card->stepsRead, 3);  // stage 0 finished; the counter was not read again
    // Collects every removal, so the comparison fails on a second message as well as on a missing
    // one.
    std::vector<std::string> removals;
    for (auto& s : world.hub.sent)
        if (s.find("/RemoveFactionCard/") != std::string::npos) removals.push_back(s);
    EXPECT_EQ(removals, (std::vector<std::string>{"Alice/RemoveFactionCard/02-1-019/Alice"}));
}

TEST(CardScriptFrame, ASkipDropsTheChoiceMarksTheCardAndTheNextStepGoesOn) {
    FactionWorld world;

    world.Place(Comm("00-4-001", 5, CardColors::red), 2);
    auto* card = Play<SkipProbe>(world);
    world.RunTicks(3);  // start, first pick appended and shown
    ASSERT_EQ(card->actions.size(), 1u);
    // The pick leaves the list at once, before any tick; the tick that follows enters the second
    // step, which brings offered to 2.
    EXPECT_TRUE(SkipCurrentAction());
    EXPECT_TRUE(card->skippedAction);
    EXPECT_TRUE(card->actions.empty());
    world.Tick();
    EXPECT_EQ(card->offered, 2);
    // A step that cannot be skipped is left alone.
    world.game->pendingActions.push_back(std::make_shared<SelectRow>(std::vector<int>{1}));
    // With the probe still pending, its second pick would be the current action and could be
    // skipped. Clearing the cards leaves the row choice as the one the skip meets.
    world.factions->pendingFactionCards.clear();
    EXPECT_FALSE(SkipCurrentAction());
    EXPECT_EQ(world.game->pendingActions.size(), 1u);
}

TEST(CardFilters, NamedFiltersKeepRowScanOrder) {
    FactionWorld world;
    CommunityCard* ally = world.Place(Comm("a0", 9, CardColors::blue), 0);  // row 0 protects
    // Row 5 is filled before row 1, so an expected list with blue1 ahead of blue5 shows that the
    // order comes from the rows and not from the placing.
    CommunityCard* blue5 = world.Place(Comm("b5", 1, CardColors::blue), 5);
    CommunityCard* blue1 = world.Place(Comm("b1", 4, CardColors::blue), 1);
    CommunityCard* frozen = world.Place(Comm("f2", 7, CardColors::blue), 2);
    frozen->statusManager.frozen = true;
    CommunityCard* home = world.Place(Comm("h4", 3, CardColors::red, StartingPosition::recruits), 4);
    // "value below 5" leaves this card out although it started at 3, so the value filter reads the
    // current value.
    home->properties.value = 6;  // changed from its starting 3
    home->properties.factionDraws = 1;
    using V = std::vector<CommunityCard*>;
    struct Case {
        const char* name;
        CardFilter filter;
        V expected;
    };
    const Case cases[] = {
        {"every blue", CardFilter().Colour(CardColors::blue), V{ally, blue1, frozen, blue5}},
        {"unprotected blue", CardFilter().Unprotected().Colour(CardColors::blue), V{blue1, frozen, blue5}},
        {"movable inner", CardFilter().InnerRows().Movable(), V{blue1, home, blue5}},
        {"value below 5", CardFilter().Value(Compare::Less, 5), V{blue1, blue5}},
        {"value exactly 9", CardFilter().Value(Compare::Equal, 9), V{ally}},
        {"changed", CardFilter().Changed(), V{home}},
        {"faction drawer", CardFilter().FactionDrawer(), V{home}},
        {"in the opponent's home row", CardFilter().InHomeRow(BoardSide::Opponent), V{home}},
        {"allies rows except one", CardFilter().InRows(BoardRows::allies).Except(ally), V{}},
    };
    // Compares pointers in sequence, so a right set in the wrong order fails too; the name tells
    // which case it was.
    for (const Case& c : cases) EXPECT_EQ(c.filter.From(*world.board), c.expected) << c.name;
}

TEST(CardFilters, TheComputersRatedSearchesPassOverValuesItCannotRate) {
    FactionWorld world;
    // Alone in row 1, so when its value is passed over there is nothing left to return and the
    // search gives nullptr.
    CommunityCard* low = world.Place(Comm("l1", 1, CardColors::blue), 1);
    low->properties.value = -120;
    CommunityCard* high = world.Place(Comm("h4", 1, CardColors::blue), 4);
    high->properties.value = 150;
    CommunityCard* five = world.Place(Comm("f4", 5, CardColors::blue), 4);
    EXPECT_EQ(CardScript::RatedHighest(CardFilter().InRows({1})), nullptr)
        << "-120 is below the computer's scale";
    EXPECT_EQ(CardScript::RatedLowest(CardFilter().InRows({4})), five) << "150 is never its lowest";
    // The 150 that was passed over as the lowest still wins as the highest, ahead of the 5 in the
    // same row.
    EXPECT_EQ(CardScript::RatedHighest(CardFilter().InRows({4})), high);
}

TEST(Selections, RowsAreClampedAndAnswersFollowTheirRules) {
    FactionWorld world;
    // Rows are held to 1 to 5: 0 becomes 1, 6 becomes 5 and 3 stays. Select clamps in the same
    // way, and a later call replaces the earlier answer.
    SelectRow rows({0, 3, 6});
    EXPECT_EQ(rows.rowsToPick, (std::vector<int>{1, 3, 5}));
    rows.Select(0);
    EXPECT_EQ(rows.pickedRow, 1);
    rows.Select(7);
    EXPECT_EQ(rows.pickedRow, 5);

    auto hand = std::make_shared<SelectFromHand>("Alice", std::vector<std::string>{"02-1-019"}, "PLAY");
    // Two copies of one id show which of them is taken: the one that was given last.
    FactionCard* first = world.GiveHand("02-1-019", "Alice");
    FactionCard* last = world.GiveHand("02-1-019", "Alice");
    hand->SelectCard("02-1-019");
    EXPECT_EQ(hand->selectedCard, last);
    hand->SelectCard("02-1-011");  // not in that hand: the answer stands
    EXPECT_EQ(hand->selectedCard, last);
    (void)first;

    // Finished before it started, a choice stays; an afterlife choice with nothing to choose leaves.
    auto& queue = world.game->pendingActions;
    // The local shared_ptr keeps the action alive after the queue has dropped it, so selectedCard
    // can still be read at the end.
    auto afterlife = std::make_shared<CommSelectAfterlife>("REVIVE");
    queue.push_back(afterlife);
    afterlife->FinishSelection();
    EXPECT_EQ(queue.size(), 1u);
    afterlife->CustomUpdate();
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(afterlife->selectedCard, nullptr);

    // A pick whose offered cards have all left the board ends by itself.
    CommunityCard* offered = world.Place(Comm("00-4-001", 5, CardColors::red), 2);
    auto pick = std::make_shared<CommSelectAction>(std::vector<CommunityCard*>{offered}, "KILL", false);
    queue.push_back(pick);
    // Two updates with the card still on the board leave the pick waiting; the update after the
    // kill is the one that ends it.
    pick->CustomUpdate();
    pick->CustomUpdate();
    EXPECT_EQ(queue.size(), 1u);
    world.board->KillCard(offered);
    pick->CustomUpdate();
    EXPECT_TRUE(queue.empty());
}

}  // namespace
