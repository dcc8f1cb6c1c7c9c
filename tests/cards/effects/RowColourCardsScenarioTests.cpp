// The lasting effects that act on the cards of their drawn colour arriving in their row, and the
// one that recolours its row, on the two-client fixture with exact agreement after every move.
// Board-text card n has value n and colour n - 1 modulo 8 (5 and 13 red, 1 and 9 blue, 4 and 12
// green, 7 and 15 gray).
#include <gtest/gtest.h>

#include "src/cards/effects/LastingEffectCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "tests/cards/effects/LastingScenario.h"

using namespace kyx::test;

namespace {

// Makes the lasting card draw a community card when placed. That card's colour becomes the
// effect's colour, so the tests stack the deck first.
const std::string kDraws = R"({"requiresDraw":true})";

// The drawn 13 is red, so red cards reaching row 1 go on to row 5 (6 - 1). The orange 6 stays, and
// row 5 keeps the order of arrival.
TEST(BlackMirror, CardsOfTheDrawnColourJumpToTheMirroredRowOneAfterTheOther) {
    LastingScenario s({Lasting("BlackMirror", kDraws)}, "1: 6 | 3: 5 5.1");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    s.MoveAndCheck("5", 1);
    s.MoveAndCheck("5.1", 1);
    EXPECT_EQ(s.Row(1), (Names{"6"}));
    EXPECT_EQ(s.Row(5), (Names{"5", "5.1"}));
}

// The red card is in the row before the mirror is placed, so no move is needed to set it off. The
// faction card goes to its owner's discard, the drawn card to the afterlife.
TEST(BlackMirror, AFrozenCardOfTheColourCancelsTheReactionAndRemovesTheCard) {
    LastingScenario s({Lasting("BlackMirror", kDraws)}, "1: 5!f | 3: 5.1");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);  // its first reaction already finds the frozen red card
    EXPECT_EQ(s.Slot(1), nullptr);
    EXPECT_EQ(s.Row(1), (Names{"5"}));
    EXPECT_EQ(s->host().factions().p1Discard.back()->cardID, kFirst);
    EXPECT_EQ(s.Afterlife().back(), "13") << "its drawn card dies with it";
}

TEST(BlackMirror, FacingCardsNeverShareTheirColour) {
    LastingScenario s({Lasting("BlackMirror", kDraws), Lasting("BlackMirror", kDraws)}, "1: 6");
    // The first mirror takes 13, a red card. The one facing it in row 4 must pass over 5.1 and 5,
    // also red, and ends with the blue 9.
    s.OnTopOfDeck({"13", "5.1", "5", "9"});
    s.Place(kFirst, 2);
    s.Place(kSecond, 4);
    EXPECT_EQ(s.DrawnIn(4), "9") << "both reds went under";
}

// A deck of nothing but the facing card's colour is turned round once and its top card taken.
TEST(BlackMirror, TheFacingCardsColourIsCycledAwayAtMostOnceRoundTheDeck) {
    LastingScenario red({Lasting("BlackMirror", kDraws), Lasting("BlackMirror", kDraws)}, "1: 6");
    for (kyx::test::MatchClient* c : {&red->host(), &red->guest()})
        red->match.With(*c, [c] {
            auto& deck = c->board().deckCards;
            // The predicate also does the moving: it runs once per card, so each card that is not
            // red lands in the afterlife exactly once. Both clients do the same, which keeps their
            // decks equal.
            std::erase_if(deck, [&](CommunityCard* card) {
                if (card->properties.cardColor == CardColors::red) return false;
                c->board().afterlifeCards.push_back(card);
                return true;
            });
        });
    std::string top;
    // Index 1, because the first placement takes the card at index 0. The second placement then
    // finds this one on top, and a full turn of the all-red deck brings it back there.
    red->match.With(red->host(), [&] { top = red->host().board().deckCards[1]->cardID; });
    red.Place(kFirst, 2);
    red.Place(kSecond, 4);
    EXPECT_EQ(kyx::test::BoardTextId(red.DrawnIn(4)), top) << "the top card, after one turn round";
}

TEST(Bladestorm, EachNewCardOfItsColourKillsTheBiggestUnprotectedCardOfTheMirroredRow) {
    LastingScenario s({Lasting("Bladestorm", kDraws)}, "2: 9 11!p 10 | 3: 5 5.1 7");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 4);
    // Puts 5 into the row directly on both boards, row 4 for the host and row 2 for the guest,
    // with no check in between. The check after 5.1 therefore covers two arrivals and two kills.
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.With(*c, [&, c] {
            c->board().MoveCard(c->board().GetCommunityCardFromID(kyx::test::BoardTextId("5")),
                                c == &s->host() ? 4 : 2);
        });
    s.MoveAndCheck("5.1", 4);
    EXPECT_EQ(s.Row(2), (Names{"11"})) << "10 then 9; the protected 11 stays";
    s.MoveAndCheck("7", 4);  // nothing new of its colour: no kill
    EXPECT_EQ(s.Row(2), (Names{"11"}));
}

TEST(Particulizer, ANewCardOfItsColourDoublesTheSmallestCardOfFourOrMore) {
    // 2.1 and 3.1 are smaller but below the floor of 4, so they are passed over. The arriving 5 is
    // itself a candidate and beats 6, so it goes from 5 to 10.
    LastingScenario s({Lasting("Particulizer", kDraws)}, "1: 2.1 3.1 6 | 3: 5");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    s.MoveAndCheck("5", 1);
    EXPECT_EQ(s->Card("5")->properties.value, 10) << "5 is the smallest of 4 or more";
    EXPECT_EQ(s->Card("6")->properties.value, 6);
    EXPECT_EQ(s->Card("2.1")->properties.value, 2);
}

TEST(ColorChangeLEC, CardsArrivingLaterTakeItsColourAndThoseFoundThereKeepTheirsWhenMarked) {
    // The colour comes from the parameters here, so nothing is drawn and the deck is not stacked.
    // With doCardsInRow false, the 6 already in row 2 stays orange.
    LastingScenario s({Lasting("ColorChangeLEC", R"({"color":"purple","doCardsInRow":false})")},
                      "2: 6 | 3: 5");
    s.Place(kFirst, 2);
    EXPECT_EQ(s->Card("6")->properties.cardColor, CardColors::orange);
    s.MoveAndCheck("5", 2);
    EXPECT_EQ(s->Card("5")->properties.cardColor, CardColors::purple);
    s.MoveAndCheck("5", 3);
    EXPECT_EQ(s->Card("5")->properties.cardColor, CardColors::red) << "out of the row it is itself again";
}

TEST(ColorChangeLEC, ItsWorthOnTheBoardFallsTowardsTheRoundLimit) {
    LastingScenario s({Lasting("ColorChangeLEC", R"({"color":"purple"})")}, "2: 6");
    s.Place(kFirst, 2);
    auto* card = dynamic_cast<LastingEffectCard*>(s.Slot(2));
    ASSERT_NE(card, nullptr);
    s->match.With(s->host(), [&] {
        // The first pair is spelled out because it fixes the element type for the braced pair
        // after it.
        for (auto [round, worth] : {std::pair{6, 50.f}, {8, 10.f}}) {
            // Just the host's round changes, so the clients no longer share a round number; no
            // further move or agreement check follows.
            s->host().game().round = round;
            EXPECT_EQ(card->ValueOnBoard(), worth) << round;
        }
    });
}

TEST(SpecialDelivery, CardsOfItsColourArePushedToTheOuterRowAndProtectedThere) {
    LastingScenario s({Lasting("SpecialDelivery", kDraws)}, "3: 5");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 5);
    // The red 5 matches the drawn 13 and goes on from row 5 to row 6. It starts without a
    // protection mark, so the flag checked below comes from that push.
    s.MoveAndCheck("5", 5);
    EXPECT_EQ(s.Row(6), (Names{"5"}));
    EXPECT_TRUE(s->Card("5")->statusManager.allyProtected);
}

TEST(MouseTrap, KillsCardsOfItsColourFrozenOrNotButAProtectedOneRemovesTheTrap) {
    // The two red cards differ in one mark each: the frozen 5 still dies, unlike in the mirror's
    // case, and leaves the trap in place for the protected 5.1.
    LastingScenario s({Lasting("MouseTrap", kDraws)}, "3: 5!f 5.1!p");
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    s.MoveAndCheck("5", 1);
    EXPECT_EQ(s.Row(1), Names{});
    EXPECT_EQ(s.Afterlife().back(), "5");
    // The order matters: this arrival ends the trap, so the kill has to be tested before it.
    s.MoveAndCheck("5.1", 1);
    EXPECT_EQ(s.Row(1), (Names{"5.1"}));
    EXPECT_EQ(s.Slot(1), nullptr) << "the protected card removed the trap";
}

}  // namespace
