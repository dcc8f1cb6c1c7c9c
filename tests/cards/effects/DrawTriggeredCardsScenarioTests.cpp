// The draw-triggered lasting effects: claims of a value (Architect) and of a colour (Inventor),
// the deck preparation at placement, and the card both claim.
#include <gtest/gtest.h>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "tests/cards/effects/LastingScenario.h"

using namespace kyx::test;

namespace {

const std::string kDrawReacting = R"({"requiresDraw":true,"trigger":"commDraw"})";

TEST(Architect, ASecondArchitectSkipsTheValueTheFirstHolds) {
    LastingScenario s({Lasting("Architect", kDrawReacting), Lasting("Architect", kDrawReacting)}, "1: 6");
    s.OnTopOfDeck({"7", "7.1", "3.1"});
    s.Place(kFirst, 1);
    EXPECT_EQ(s.DrawnIn(1), "7");
    s.OnTopOfDeck({"7.1", "3.1"});
    s.Place(kSecond, 2);
    EXPECT_EQ(s.DrawnIn(2), "3.1");
}

TEST(Architect, ADeckWithNoAllowedValueIsTurnedOnceAndItsTopCardTaken) {
    LastingScenario s({Lasting("Architect", kDrawReacting)}, "1: 6");
    for (kyx::test::MatchClient* c : {&s->host(), &s->guest()})
        s->match.With(*c, [c] {
            auto& deck = c->board().deckCards;
            std::erase_if(deck, [&](CommunityCard* card) {
                if (card->properties.value < 2 || card->properties.value > 9) return false;
                c->board().afterlifeCards.push_back(card);
                return true;
            });
        });
    std::string top;
    s->match.With(s->host(), [&] { top = s->host().board().deckCards.front()->cardID; });
    s.Place(kFirst, 1);
    EXPECT_EQ(kyx::test::BoardTextId(s.DrawnIn(1)), top);
}

TEST(Inventor, ADrawnCardOfItsColourIsPulledIntoItsRow) {
    LastingScenario s({Lasting("Inventor", kDrawReacting)}, "1: 6");
    s.OnTopOfDeck({"13", "5", "9"});
    s.Place(kFirst, 5);
    s.DrawAndCheck();  // 5, red: from the neutral row two rows on to row 5
    EXPECT_EQ(s.Row(5), (Names{"5"}));
    s.DrawAndCheck();  // 9, blue: it stays
    EXPECT_EQ(s.Row(3), (Names{"9"}));
}

// The turn graph queues its check with the draw, before the card lands: the check is of the card
// drawn, not of the neutral row's last card at queue time (nor an error when the row is empty).
TEST(Inventor, TheTurnsDrawCheckTakesTheCardJustDrawn) {
    for (const char* board : {"1: 6", "1: 6 | 3: 9"}) {
        SCOPED_TRACE(board);
        LastingScenario s({Lasting("Inventor", kDrawReacting)}, board);
        s.OnTopOfDeck({"13", "5"});
        s.Place(kFirst, 5);
        s.TurnDrawAndCheck();  // 5, red: pulled from the neutral row into row 5
        EXPECT_EQ(s.Row(5), (Names{"5"}));
    }
}

TEST(Inventor, NoTwoInventorsHoldTheSameColour) {
    LastingScenario s({Lasting("Inventor", kDrawReacting), Lasting("Inventor", kDrawReacting)}, "1: 6");
    s.OnTopOfDeck({"13", "5", "9"});
    s.Place(kFirst, 4);
    s.Place(kSecond, 5);
    EXPECT_EQ(s.DrawnIn(5), "9");
}

TEST(Architect, ACardBothClaimIsKilledByTheArchitectAndTheInventorDoesNothing) {
    LastingScenario s({Lasting("Architect", kDrawReacting), Lasting("Inventor", kDrawReacting)}, "1: 6");
    s.OnTopOfDeck({"7", "15", "7.1"});  // the Architect holds a 7, the Inventor gray
    s.Place(kFirst, 2);
    s.Place(kSecond, 4);
    s.DrawAndCheck();  // 7.1 is a gray 7
    EXPECT_EQ(s.Row(3), Names{});
    EXPECT_EQ(s.Row(2), Names{});
    EXPECT_EQ(s.Row(4), Names{});
    EXPECT_EQ(s.Afterlife().back(), "7.1");
}

TEST(Architect, TheComputersValuesByRoundAndFreeSlots) {
    LastingScenario s({Lasting("Architect", kDrawReacting), Lasting("Inventor", kDrawReacting)}, "1: 6");
    auto value = [&](const std::string& id) {
        float v = 0;
        s->match.With(s->host(),
                      [&] { v = s->host().factions().FindInHand(s->host().name(), id)->AIValue(); });
        return v;
    };
    GameManager& gm = s->host().game();
    for (auto [round, worth] : {std::pair{1, 38.f}, {2, 16.f}, {4, 2.f}, {5, -2.f}, {8, -11.f}}) {
        gm.round = round;
        EXPECT_EQ(value(kSecond), worth) << round;
    }
    gm.round = 3;
    EXPECT_EQ(value(kFirst), 18);
}

}  // namespace
