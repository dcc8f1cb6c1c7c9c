// Scenarios of the cards acting in their owner's next turn: played by the host, due at the host's
// next turn start or end, where the host's player answers their drags; the guest replays. Default
// card n is worth n; the neutral row starts with cards 2, 3 and 4.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "src/cards/effects/NextTurnCards.h"
#include "src/match/CommunityCard.h"
#include "src/match/MatchLesson.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

const char* const kRebexaRose = "04-2-010";
const char* const kResurrection = "04-3-004";

// The card under test comes first, and two more cards of the same faction bring the deck to three.
RoundEffectScenario Dawnlight(const char* id) {
    return RoundEffectScenario({id, "04-1-029", "04-1-024"}, Factions::dawnlight);
}

TEST(RebexaRose, MovesAFreeNeutralCardAtPlayAndAtTheTurnStartThenOneToABackRowAtTheTurnEnd) {
    RoundEffectScenario s = Dawnlight(kRebexaRose);
    // Protecting 2 and 3 leaves the 4 as the one free neutral card, so the play has a single
    // candidate and needs no shuffle.
    s.SetProtected("2");
    s.SetProtected("3");
    s.Play(kRebexaRose);
    // The qualified call picks the base fixture's Offered, which reads the choice made during the
    // play; MomentOffered serves the later moments.
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"4"})) << "the one free card, offered without a shuffle";
    s.Drop("4", 5);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "CardShuffleAction"), 0u);
    // The same two moments are looked up on both clients. The host's turn carries the number 1 on
    // the host's side and 2 on the guest's, hence TurnSt1 here and TurnSt2 below.
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 2), 1u);
    EXPECT_EQ(s.Pending(true, M::TurnEnd1, 2), 1u);
    EXPECT_EQ(s.Pending(false, M::TurnSt2, 2), 1u);
    EXPECT_EQ(s.Pending(false, M::TurnEnd2, 2), 1u);

    // Gives the turn start two free cards, 5 and 6, so that this time there is something to
    // shuffle.
    s.SetBoard("3: 5 6");
    s.NextRound();
    s.Enter(M::TurnSt1);
    const Cards shuffled = s.MomentOffered();
    ASSERT_EQ(shuffled.size(), 1u) << "the first of the shuffled free cards";
    // The shuffle decides which of the two is offered, so either one passes and the rest of the
    // test follows the card that came up.
    EXPECT_TRUE(shuffled[0] == "5" || shuffled[0] == "6");
    EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{1, 5}));
    s.Drop(shuffled[0], 1);
    EXPECT_TRUE(s.MomentOffered().empty());
    EXPECT_EQ(s.Table(), (Cards{kRebexaRose})) << "it leaves the turn start and stays";
    // The turn-start booking is used up once the card has acted, while the card itself waits on
    // the table for the turn end.
    EXPECT_EQ(s.Pending(false, M::TurnSt2, 2), 0u);

    s.Enter(M::TurnEnd1);
    // The card not moved at the turn start is the one free card left in the neutral row.
    const std::string other = shuffled[0] == "5" ? "6" : "5";
    EXPECT_EQ(s.MomentOffered(), (Cards{other})) << "every free neutral card";
    // The turn end offers the back rows 0 and 6, where the turn start offered rows 1 and 5.
    EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{0, 6}));
    s.Drop(other, 6);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_TRUE(Has(s.Row(6), other));
    EXPECT_EQ(s.Pending(false, M::TurnEnd2, 2), 0u);
}

TEST(RebexaRose, WithNoFreeNeutralCardShufflesAndDragsNothingAtPlayOrAtTheTurnStart) {
    RoundEffectScenario s = Dawnlight(kRebexaRose);
    for (const char* card : {"2", "3", "4"}) s.SetProtected(card);
    // The 5 marked !f does not count as free either, so together with the three protected cards
    // the neutral row offers nothing to drag.
    s.SetBoard("3: 5!f");
    s.Play(kRebexaRose);
    ASSERT_TRUE(s.Ends());
    // A play that moved nothing still keeps its bookings, so the card has to go through both later
    // moments before it leaves the table.
    s.NextRound();
    s.Enter(M::TurnSt1);
    EXPECT_TRUE(s.MomentOffered().empty());
    const Cards sent = s.HostSentTypes();
    EXPECT_EQ(Count(sent, "CardShuffleAction") + Count(sent, "CommDragConsequence"), 0u);
    EXPECT_EQ(s.Table(), (Cards{kRebexaRose}));
    s.Enter(M::TurnEnd1);
    EXPECT_TRUE(s.Table().empty()) << "no drag at the turn end either: destroyed";
}

// Played in a lesson, the card first shows its line of lesson 4; outside a lesson it says nothing.
TEST(RebexaRose, InALessonItShowsItsLineFirst) {
    using Shown = std::vector<std::string>;
    // Writes its text down when it is updated, not when it is created, so an entry in the list
    // proves that the action ran.
    struct Line : KyXAction {
        Line(std::shared_ptr<Shown> shown, std::string text)
            : shown(std::move(shown)), text(std::move(text)) {}
        std::shared_ptr<Shown> shown;
        std::string text;
        void CustomUpdate() override { shown->push_back(text); }
    };
    struct Lesson : MatchLesson {
        // The list is shared with the Line actions, so what they write can be read back through
        // the lesson.
        std::shared_ptr<Shown> shown = std::make_shared<Shown>();
        bool playing = true;
        bool Playing() const override { return playing; }
        ActionPtr TextLine(int lesson, int line) const override {
            return std::make_shared<Line>(shown, std::to_string(lesson) + "/" + std::to_string(line));
        }
    };
    // The match scene installs the lesson of its own manager: the card's first tick is run alone.
    kyx::Engine engine;
    for (bool playing : {true, false}) {
        SCOPED_TRACE(playing);
        Lesson lesson;
        lesson.playing = playing;
        // The installed lesson is a local of this loop pass, so its pointer must be taken out
        // again before the pass ends.
        MatchLesson::Set(&lesson);
        auto* card = kyx::GameObject::Create("RebexaRose")->AddComponent<RebexaRose>();
        card->CustomUpdate();
        // Cleared before the assertion below, because a failing ASSERT returns at once and would
        // leave the pointer to a destroyed lesson installed.
        MatchLesson::Set(nullptr);
        ASSERT_EQ(card->actions.size(), playing ? 1u : 0u);
        // Nothing here runs the card's queue, so its first action is updated by hand.
        if (playing) card->actions.front()->CustomUpdate();
        EXPECT_EQ(*lesson.shown, playing ? Shown{"4/9"} : Shown{});
    }
}

TEST(Resurrection, RevivesARandomDeadCardIntoTheChosenRowAtPlayAndAtTheTurnEnd) {
    RoundEffectScenario s = Dawnlight(kResurrection);
    s.EmptyAfterlife();
    // With the afterlife emptied first, the 9 is the one dead card, which makes the random pick
    // predictable.
    s.SetBoard("afterlife: 9");
    s.Play(kResurrection);
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"9"}));
    s.Drop("9", 4);
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.Row(4), "9"));
    EXPECT_EQ(s.Pending(true, M::TurnEnd1, 2), 1u);

    // The 9 has been revived by now, so the 12 is again the single candidate.
    s.SetBoard("afterlife: 12");
    s.NextRound();
    s.Enter(M::TurnEnd1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"12"}));
    // Rows 1 to 5 are open to the revived card; the back rows 0 and 6 are not.
    EXPECT_EQ(s.MomentDragRows(), (std::vector<int>{1, 2, 3, 4, 5}));
    s.Drop("12", 2);
    EXPECT_TRUE(Has(s.Row(2), "12"));
    EXPECT_TRUE(s.Table().empty());
}

TEST(Resurrection, WithAnEmptyAfterlifeAtPlayEndsAtOnceAndTriesAgainAtTheTurnEnd) {
    RoundEffectScenario s = Dawnlight(kResurrection);
    s.EmptyAfterlife();
    s.Play(kResurrection);
    // The play ends without any drop, since there is no dead card to offer.
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Table(), (Cards{kResurrection}));
    // The afterlife is filled only after the play, so the offer below shows that the card looks at
    // it afresh at the turn end.
    s.SetBoard("afterlife: 12");
    s.NextRound();
    s.Enter(M::TurnEnd1);
    EXPECT_EQ(s.MomentOffered(), (Cards{"12"}));
    s.Drop("12", 1);
    EXPECT_TRUE(s.Table().empty());
}

}  // namespace
