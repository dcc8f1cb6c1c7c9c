// Scenarios of the cards whose drags hang on the board: play conditions, highest and lowest
// picks of a row, and late steps that read what moved.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardHooks.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/FactionManager.h"
#include "tests/support/TestCards.h"
#include "tests/cards/faction/ScenarioCards.h"

using namespace kyx::test;

namespace {

// Each refused board stands beside a playable one that differs from it by a single card, so a
// failure points at the clause that broke. Being in the right row is not enough for the first
// three cards: one frozen or protected card tips the answer.
TEST(ConditionalMoveCards, PlayConditionsCountOnlyTheMovableCardsTheyName) {
    struct Case {
        const char* className;
        // Board text reads "row: cards | row: cards". A suffix such as .1 tells apart cards of the
        // same number, !f freezes a card and !p protects it.
        const char* board;
        bool playable;
    };
    // Kiytana needs four movable cards in row 3, IrresistibleCharm three there, and Utopious two
    // in row 5. PhantomMoon differs: a frozen card in row 1 satisfies it, but a free card in row 2
    // does not.
    const Case cases[] = {
        {"Kiytana", "3: 2.1 3.1 4.1 5", true},
        {"Kiytana", "3: 2.1 3.1 4.1 5!f", false},
        {"Kiytana", "3: 2.1 3.1 4.1 | 0: 5", false},
        {"IrresistibleCharm", "3: 2.1 3.1 4.1", true},
        {"IrresistibleCharm", "3: 2.1 3.1 4.1!p", false},
        {"Utopious", "5: 2.1 3.1", true},
        {"Utopious", "5: 2.1 3.1!f", false},
        {"PhantomMoon", "1: 2.1!f", true},
        {"PhantomMoon", "2: 2.1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Playable(c.className, c.board), c.playable) << c.className << " on " << c.board;
}

TEST(TheLoyalGentleman, TwoRecruitsToRowOneThenEitherTiedHighestNeutralCardToRowSix) {
    auto s = ScenarioOf("TheLoyalGentleman", "3: 9 12 12.1 | 4: 5 6");
    s->Play(kScriptedCardID);
    s->Drop("5", 1);
    s->Drop("6", 1);
    // 12 and 12.1 tie above the 9, so the choice between them is left to the player.
    EXPECT_EQ(s->Offered(), (Names{"12", "12.1"}));
    s->Drop("12", 6);
    EXPECT_TRUE(s->Ends());
}

TEST(TheWatcher, AfterASkipNoFurtherBlackCardButTheHighestNeutralCardStillGoes) {
    auto s = ScenarioOf("TheWatcher", "1: 2.1 | 2: 10 | 3: 4.1 7");
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"2.1", "10"}));
    s->Drop("2.1", 0);
    EXPECT_EQ(s->Offered(), (Names{"10"}));
    // The skip gives up 10 and closes this step alone. The next offer is 7, the higher of 4.1 and
    // 7 in row 3.
    EXPECT_TRUE(s->Skip());
    EXPECT_EQ(s->Offered(), (Names{"7"}));
    s->Drop("7", 4);
    EXPECT_TRUE(s->Ends());
    EXPECT_EQ(s->Row(2), (Names{"10"}));
}

TEST(Kiytana, TheMovedNeutralCardsDecideTheFinalDragAtTwentyNotNineteen) {
    struct Case {
        // The cards a, b and c are dragged in that order to rows 1, 5 and 1; their values add up
        // to the total that decides whether a fourth drag comes.
        const char* board;
        const char* a;
        const char* b;
        const char* c;
        bool finalDrag;
    };
    // 5 + 7 + 8 = 20; 4 + 7 + 8 = 19.
    for (const Case& c : {Case{"3: 5 7 8 2.1 3.1", "5", "7", "8", true},
                          Case{"3: 4.1 7 8 2.1 3.1", "4.1", "7", "8", false}}) {
        SCOPED_TRACE(c.board);
        auto s = ScenarioOf("Kiytana", c.board);
        s->Play(kScriptedCardID);
        s->Drop(c.a, 1);
        s->Drop(c.b, 5);
        s->Drop(c.c, 1);
        if (c.finalDrag) {
            // 2.1 and 3.1 are left in row 3, and just the higher one is offered. With a total of
            // 19 the play has to end straight after the third drag.
            EXPECT_EQ(s->Offered(), (Names{"3.1"}));
            s->Drop("3.1", 5);
        }
        EXPECT_TRUE(s->Ends());
    }
}

TEST(PhantomMoon, HighestOfRowOneToTheNeutralRowThenTwoRecruitsInTheBlinkMode) {
    auto s = ScenarioOf("PhantomMoon", "1: 2.1 6 | 4: 3.1 4.1");
    s->Play(kScriptedCardID);
    // CardHooks::Get() names no client, so the mode is read through With on the host. It is
    // checked again after the play, because a mode left switched on would reach into later plays.
    s->match.With(s->host(),
                  [] { EXPECT_EQ(CardHooks::Get().CurrentEffectMode(), EffectMode::PhantomEffect); });
    EXPECT_EQ(s->Offered(), (Names{"6"}));
    s->Drop("6", 3);
    s->Drop("3.1", 0);
    s->Drop("4.1", 0);
    EXPECT_TRUE(s->Ends());
    s->match.With(s->host(), [] { EXPECT_EQ(CardHooks::Get().CurrentEffectMode(), EffectMode::Normal); });
}

TEST(PhantomMoon, AFrozenCardInRowOneLosesTheFirstStep) {
    auto s = ScenarioOf("PhantomMoon", "1: 2.1!f | 4: 3.1");
    s->Play(kScriptedCardID);
    // The frozen card lets the play start but cannot be dragged, so the first offer already
    // belongs to the second step.
    EXPECT_EQ(s->Offered(), (Names{"3.1"}));
    s->Drop("3.1", 0);
    EXPECT_TRUE(s->Ends());
}

TEST(Utopious, ASkipEndsTheRowTwoOffersButTheRestStillComes) {
    auto s = ScenarioOf("Utopious", "2: 2.1 3.1 | 5: 5 6");
    // Taken before the play, as the baseline for the single draw checked at the end.
    const size_t deck = s->host().board().deckCards.size();
    s->Play(kScriptedCardID);
    EXPECT_EQ(s->Offered(), (Names{"2.1", "3.1"}));
    EXPECT_TRUE(s->Skip());
    EXPECT_EQ(s->Offered(), (Names{"5", "6"})) << "the second row-2 offer is not made";
    s->Drop("5", 4);
    s->Drop("6", 4);
    EXPECT_EQ(s->Offered(), (Names{"5", "6"})) << "the cards that moved since the play";
    s->Drop("6", 0);
    ASSERT_TRUE(s->match.RunUntil([&] { return s->PlayOver(); }, 4000));
    EXPECT_TRUE(s->Agree("after the draw"));
    EXPECT_EQ(s->host().board().deckCards.size(), deck - 1);
    // 5 and 6 went to row 4 and 6 left again for row 0, so the second card here is the drawn one.
    EXPECT_EQ(s->Row(4).size(), 2u);
}

TEST(Elaheem, OnlyCardsAboveTenAreOfferedThenMovedChangedCardsAreReset) {
    auto s = ScenarioOf("Elaheem", "2: 10 11 | 4: 13");
    s->Play(kScriptedCardID);
    // The limit is strict: 10 stays out, 11 and 13 are in.
    EXPECT_EQ(s->Offered(), (Names{"11", "13"}));
    s->Drop("13", 1);
    s->Drop("11", 1);
    EXPECT_TRUE(s->Ends()) << "moved cards with their starting values need no reset";
}

// A lasting effect's doubling stays last, so a value change cannot bring the card back: the card
// gets one reset request, and the play still ends.
TEST(Elaheem, AMovedCardIsResetOnceEvenWhenItsValueStaysChanged) {
    auto s = ScenarioOf("Elaheem", "2: 11 | 4: 13");
    s->Play(kScriptedCardID);
    s->Drop("13", 1);
    // Declared outside the loop, so that one source, handed over by address, serves the status on
    // both clients and is still alive during the checks below.
    LastingStandIn lasting;
    // The doubling comes between the two drags, once 13 has moved and before the last drag leads
    // to the reset step. Both clients need it, or their boards would differ and Agree would fail.
    for (kyx::test::MatchClient* client : {&s->host(), &s->guest()})
        s->match.With(*client, [&] {
            CommunityCard* card = client->board().GetCommunityCardFromID(kyx::test::CardId(13));
            card->statusManager.Add<MultiplyValueStatus>(&lasting, 2.0f);
            card->statusManager.UpdateStatus();
        });
    s->Drop("11", 1);
    ASSERT_TRUE(s->match.RunUntil([&] { return s->PlayOver(); }, 4000)) << "the reset ends";
    EXPECT_TRUE(s->Agree("after the reset"));
    const auto types = s->HostSentTypes();
    // 13 doubled is 26 and remains 26 after the request, so a reset repeated until the value came
    // back would not end. The unchanged 11 adds no request of its own.
    EXPECT_EQ(std::count(types.begin(), types.end(), "CommValueChangeAction"), 1);
    EXPECT_EQ(s->Card("13")->properties.value, 26);
}

TEST(IrresistibleCharm, TwoNeutralCardsToRowTwoThenTheLowestToRowFour) {
    auto s = ScenarioOf("IrresistibleCharm", "3: 9 6 6.1 8");
    s->Play(kScriptedCardID);
    s->Drop("9", 2);
    s->Drop("8", 2);
    // With 9 and 8 gone, 6 and 6.1 tie for the lowest value and either may go.
    EXPECT_EQ(s->Offered(), (Names{"6", "6.1"}));
    s->Drop("6.1", 4);
    EXPECT_TRUE(s->Ends());
}

}  // namespace
