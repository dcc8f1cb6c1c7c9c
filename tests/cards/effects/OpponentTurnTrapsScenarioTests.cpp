// Scenarios of the traps: the host lays one face down; in the guest's next turn (the host's
// TurnSt2, StartCard2 and MovePhEnd2 moments) the host's client leads the trap while the guest's
// replays, and the guest's moves are made on both boards between the moments. The host moves
// first in every round, so the guest's next turn is in the same round. Default card n is worth n;
// colours run blue, black, brown, green, red, orange, gray, purple from card 1 (and again from 9).
// The neutral row starts with cards 2, 3 and 4; rows 0 and 6 protect.
#include <gtest/gtest.h>

#include <functional>

#include "src/match/CommunityCard.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

// The trap laid by the host, the guest's turn start (the snapshot), the guest's moves, and the
// guest's move-phase end, where the strike waits for the host's first choice or is over.
void LayAndMove(RoundEffectScenario& s, const std::string& trap,
                const std::vector<std::pair<std::string, int>>& moves) {
    s.Play(trap);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.TableFace(trap), Face::down);
    EXPECT_EQ(s.Pending(false, M::TurnSt1, 1), 1u) << "the guest's own turn start";
    s.Enter(M::TurnSt2);
    EXPECT_EQ(s.Table(), (Cards{trap})) << "the snapshot changes nothing";
    EXPECT_EQ(s.TableFace(trap), Face::down);
    for (const auto& [card, row] : moves) s.MoveOnBoth(card, row);
    s.Enter(M::MovePhEnd2);
}

const char* const kPopulationControl = "01-1-020";

struct PopulationCase {
    const char* name;
    std::vector<std::pair<std::string, int>> moves;
    Cards killOffer;  // empty: one biggest card, killed at once
    Cards dragOffer;
};

// 5 goes from row 2 to 3 and back (not moved); 6.1 from row 4 to 5 counts as moved.
TEST(PopulationControl, KillsABiggestMovedCardAndPullsASmallestOneOutsideRowTwoIntoRowTwo) {
    const std::vector<PopulationCase> cases = {
        {"the 2 now in row 2 is not pulled",
         {{"6", 4}, {"6.1", 5}, {"2.1", 2}, {"5", 3}, {"5", 2}},
         {"6.1", "6"},
         {"6.1"}},
        {"the 2 now in row 4 is pulled", {{"6", 4}, {"6.1", 5}, {"2.1", 4}}, {"6.1", "6"}, {"2.1"}},
        {"a single moved card is killed and nothing pulled", {{"6", 4}}, {}, {}},
    };
    for (const PopulationCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoundEffectScenario s({kPopulationControl, "01-2-007", "01-1-014"}, Factions::alphaguard);
        s.SetBoard("1: 2.1 | 2: 5 | 4: 6.1 | 5: 6");
        LayAndMove(s, kPopulationControl, c.moves);
        EXPECT_EQ(s.TableFace(kPopulationControl), Face::up) << "revealed";
        if (!c.killOffer.empty()) {
            EXPECT_EQ(s.MomentOffered(), c.killOffer);
            s.CardScenario::Pick("6");
        }
        EXPECT_TRUE(Has(s.At(-1), "6"));
        EXPECT_EQ(s.MomentOffered(), c.dragOffer);
        if (!c.dragOffer.empty()) {
            EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{2}));
            s.Drop(c.dragOffer[0], 2);
        }
        EXPECT_TRUE(s.Table().empty()) << "destroyed after its strike";
        EXPECT_EQ(s.Pending(false, M::MovePhEnd1, 1), 0u);
    }
}

TEST(PopulationControl, WithNothingMovedOnlyRevealsAndIsDestroyed) {
    RoundEffectScenario s({kPopulationControl, "01-2-007", "01-1-014"}, Factions::alphaguard);
    s.SetBoard("5: 6");
    LayAndMove(s, kPopulationControl, {});
    EXPECT_TRUE(s.MomentOffered().empty());
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(s.DiscardTail(1), (Cards{kPopulationControl}));
}

TEST(HellionsTouch, TheBiggestMovedCardsBecomeMinusThreeAndThoseOnTheOwnersSideGoToRowFive) {
    RoundEffectScenario s({"03-2-008", "03-1-023", "03-1-024"}, Factions::shadowcell);
    s.SetBoard("2: 9 | 4: 5 | 5: 9.1");
    LayAndMove(s, "03-2-008", {{"9", 1}, {"9.1", 4}, {"5", 5}});
    EXPECT_EQ(Value(s, "9"), -3);
    EXPECT_EQ(Value(s, "9.1"), -3);
    EXPECT_EQ(Value(s, "5"), 5);
    EXPECT_EQ(s.MomentOffered(), (Cards{"9"})) << "only the one on the owner's side";
    EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{5}));
    s.Drop("9", 5);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(Value(s, "9"), -3) << "for good";
}

const char* const kHoneyTrap = "03-1-021";

TEST(HoneyTrap, KillsMovedCardsWhileTheirValuesAddUpToFifteenAtMost) {
    RoundEffectScenario s({kHoneyTrap, "03-1-023", "03-1-024"}, Factions::shadowcell);
    s.SetBoard("4: 9 7 | 5: 5");
    LayAndMove(s, kHoneyTrap, {{"9", 3}, {"7", 3}, {"5", 4}});
    EXPECT_EQ(s.MomentOffered(), (Cards{"9", "7", "5"}));
    s.CardScenario::Pick("9");
    EXPECT_EQ(s.MomentOffered(), (Cards{"5"})) << "9 + 7 is above 15";
    s.CardScenario::Pick("5");
    EXPECT_TRUE(s.MomentOffered().empty());
    EXPECT_TRUE(s.Table().empty());
    EXPECT_TRUE(Has(s.At(-1), "9") && Has(s.At(-1), "5"));
    EXPECT_FALSE(Has(s.At(-1), "7"));
}

TEST(HoneyTrap, AfterASkipKillsNothingMoreAndIsDestroyed) {
    RoundEffectScenario s({kHoneyTrap, "03-1-023", "03-1-024"}, Factions::shadowcell);
    s.SetBoard("4: 9 7");
    LayAndMove(s, kHoneyTrap, {{"9", 3}, {"7", 3}});
    EXPECT_EQ(s.MomentOffered(), (Cards{"9", "7"}));
    EXPECT_TRUE(s.Skip());
    EXPECT_TRUE(s.MomentOffered().empty());
    EXPECT_TRUE(s.Table().empty());
    EXPECT_TRUE(s.Row(3).size() == 5u) << "both still in the neutral row";
}

const char* const kReviver = "04-1-031";

struct ReviverScenario : RoundEffectScenario {
    ReviverScenario() : RoundEffectScenario({kReviver, "04-1-029", "04-1-024"}, Factions::dawnlight) {
        EmptyAfterlife();
    }
};

TEST(Reviver, SpringsOnACrowdedNeutralRowFreezesItAndItsFreezesEndAtTheStartingCard) {
    ReviverScenario s;
    s.Play(kReviver);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Pending(true, M::TurnSt2, 8), 1u) << "due at every later opponent turn start";
    s.Enter(M::TurnSt2);
    EXPECT_EQ(s.TableFace(kReviver), Face::up);
    EXPECT_EQ(s.MomentOffered(), (Cards{"2", "3", "4"})) << "an empty afterlife revives nothing";
    EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{1, 5}));
    s.Drop("2", 5);
    EXPECT_NE(Frozen(s, "3"), Frozen(s, "4")) << "frozen until one free card is left";
    s.Enter(M::StartCard2);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_FALSE(Frozen(s, "3") || Frozen(s, "4"));
    EXPECT_EQ(s.Pending(true, M::TurnSt2, 2), 0u);
}

TEST(Reviver, WithTwoNeutralCardsStaysHiddenAndIsDueAgainNextRound) {
    ReviverScenario s;
    s.SetBoard("afterlife: 9");
    s.Play(kReviver);
    ASSERT_TRUE(s.Ends());
    s.MoveOnBoth("4", 1);
    s.Enter(M::TurnSt2);
    s.Enter(M::StartCard2);
    EXPECT_EQ(s.Table(), (Cards{kReviver}));
    EXPECT_EQ(s.TableFace(kReviver), Face::down);
    EXPECT_EQ(s.Row(3), (Cards{"2", "3"}));
    EXPECT_EQ(s.Pending(true, M::TurnSt2, 2), 1u);
    s.NextRound();
    s.SetBoard("3: 5");
    s.Enter(M::TurnSt2);
    EXPECT_EQ(s.MomentOffered().size(), 4u) << "revived into the neutral row, then the drag";
    EXPECT_TRUE(Has(s.Row(3), "9"));
}

// The last turn start it can spring at: it never can again, so it goes instead of lying inert.
TEST(Reviver, NotSpringingAtTheLastRoundsTurnStartIsDestroyed) {
    ReviverScenario s;
    s.SetRound(8);
    s.Play(kReviver);
    ASSERT_TRUE(s.Ends());
    s.MoveOnBoth("4", 1);
    s.Enter(M::TurnSt2);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(s.Pending(true, M::StartCard2, 8), 0u);
    EXPECT_EQ(s.Pending(false, M::StartCard1, 8), 0u);
}

// 5 (red) protected in row 1, 13 (red) in row 4, 6 (orange) in row 2.
TEST(EscapePlan, TurnsTheTableGrayAtTheStartingCardAndGivesTheColoursBackInTheOwnersNextTurn) {
    RoundEffectScenario s({"03-1-022", "03-1-023", "03-1-024"}, Factions::shadowcell);
    s.SetBoard("1: 5!p | 2: 6 | 4: 13");
    s.Play("03-1-022");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.TableFace("03-1-022"), Face::down);
    s.Enter(M::StartCard2);
    EXPECT_EQ(s.TableFace("03-1-022"), Face::up);
    EXPECT_EQ(Colour(s, "5"), CardColors::red) << "protected";
    for (const char* card : {"6", "13", "2", "3", "4"}) EXPECT_EQ(Colour(s, card), CardColors::gray) << card;
    s.NextRound();
    s.Enter(M::TurnSt1);
    EXPECT_EQ(Colour(s, "6"), CardColors::orange);
    EXPECT_EQ(Colour(s, "3"), CardColors::brown);
    EXPECT_EQ(Colour(s, "13"), CardColors::gray) << "rows 4 and 5 wait for the turn end";
    EXPECT_EQ(s.Table(), (Cards{"03-1-022"}));
    s.Enter(M::TurnEnd1);
    EXPECT_EQ(Colour(s, "13"), CardColors::red);
    EXPECT_TRUE(s.Table().empty());
}

}  // namespace
