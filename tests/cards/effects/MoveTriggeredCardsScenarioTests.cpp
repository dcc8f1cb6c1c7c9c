// The move-triggered lasting effects that draw, recolour, swap with the afterlife or add and
// take five, on the two-client fixture with exact agreement after every move and step.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src/cards/effects/LastingEffectCard.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/RandomColorGenerator.h"
#include "tests/cards/effects/LastingScenario.h"
#include "tests/support/RecordingHooks.h"

using namespace kyx::test;

namespace {

// With these settings the placement itself takes the deck's top card, so the first name given to
// OnTopOfDeck goes under the slot card and the later ones feed the effect.
const std::string kDraws = R"({"requiresDraw":true})";

TEST(Negotiator, EachCardOfItsColourDrawsTwoAndKillsTheLowerAndTheDrawnCardsNeverTriggerIt) {
    LastingScenario s({Lasting("Negotiator", kDraws)}, "2: 5 5.1 9");
    s.OnTopOfDeck({"13", "6", "8", "7", "7.1"});
    s.Place(kFirst, 2);  // found there: two red cards, two steps one after the other
    // 6 and 8 drawn, 6 killed; then 7 and 7.1 drawn, equal values: the second dies.
    EXPECT_EQ(s.Row(2), (Names{"5", "5.1", "9", "8", "7"}));
    const Names afterlife = s.Afterlife();
    // Just the last two entries are compared, since the afterlife can already hold cards from the
    // setup.
    EXPECT_EQ(Names(afterlife.end() - 2, afterlife.end()), (Names{"6", "7.1"}));
    // The 9 is moved within its own row simply to request another check. Three cards plus four
    // drawn less two killed is five, and a repeat by the old red cards or a trigger by the drawn
    // ones would change that.
    s.MoveAndCheck("9", 2);
    EXPECT_EQ(s.Row(2).size(), 5u) << "nothing new of its colour";
}

TEST(Negotiator, ItsKillsAreCreditedToItsCurrentOwnerOnBothClients) {
    LastingScenario s({Lasting("Negotiator", kDraws)}, "2: 5");
    // The 13 goes under the slot card, and the one red card then draws 6 and 8, so exactly one
    // kill is expected.
    s.OnTopOfDeck({"13", "6", "8"});
    s.Place(kFirst, 2);
    auto count = [](const std::vector<std::string>& stats, const std::string& stat) {
        return std::count(stats.begin(), stats.end(), stat);
    };
    EXPECT_EQ(count(s->host().cardHooks.stats, "CommKills:local"), 1);
    EXPECT_EQ(count(s->guest().cardHooks.stats, "CommKills:opp"), 1)
        << "the guest credits the host, who owns it";
    // Rules out the guest booking the same kill for itself as well as for the host.
    EXPECT_EQ(count(s->guest().cardHooks.stats, "CommKills:local"), 0);
}

TEST(Scrambler, EveryCardInItsRowGetsANewColourOnceAndTheSameOnBothClients) {
    LastingScenario s({Lasting("Scrambler")}, "4: 9 2.1 3.1 | 3: 6");
    // The colours stand in the order of the card names looped over below, with i stepping through
    // both together.
    const CardColors before[] = {CardColors::blue, CardColors::black, CardColors::brown};
    s.Place(kFirst, 4);
    int i = 0;
    for (const char* card : {"9", "2.1", "3.1"})
        EXPECT_NE(s->Card(card)->properties.cardColor, before[i++]) << card;
    // Remembered after the first change, so that the next check can show that the newcomer 6 is
    // recoloured while the 9 keeps its new colour.
    const CardColors first = s->Card("9")->properties.cardColor;
    s.MoveAndCheck("6", 4);
    EXPECT_NE(s->Card("6")->properties.cardColor, CardColors::orange);
    EXPECT_EQ(s->Card("9")->properties.cardColor, first) << "a changed card is left alone";
}

// The colours are the shared sequence's next ones, where both clients' generators stand.
TEST(Scrambler, ItsColoursAreTheNextOnesOfTheSharedColourSequence) {
    LastingScenario s({Lasting("Scrambler")}, "4: 9 2.1 3.1");
    // Both generators are put at index 40 before the placement, so the prediction below and the
    // two clients read the sequence from the same point.
    for (auto* client : {&s->host(), &s->guest()})
        s->match.With(*client, [] { RandomColorGenerator::instance->SyncRandomColorGenerators(40, true); });
    int index = 40;
    std::vector<CardColors> expected;
    for (CardColors before : {CardColors::blue, CardColors::black, CardColors::brown}) {
        CardColors colour = before;
        // A colour equal to the card's present one is passed over but still uses up its place in
        // the sequence, so one card may advance the index several times.
        while (colour == before) {
            colour = static_cast<CardColors>(RandomColorGenerator::listOfColors[static_cast<size_t>(index)]);
            // The sequence is read downwards: 40 is followed by 39, and 0 wraps round to kLength -
            // 1. Adding kLength before the modulo keeps the index from going negative.
            index = (index + RandomColorGenerator::kLength - 1) % RandomColorGenerator::kLength;
        }
        expected.push_back(colour);
    }
    s.Place(kFirst, 4);
    int i = 0;
    for (const char* card : {"9", "2.1", "3.1"})
        EXPECT_EQ(s->Card(card)->properties.cardColor, expected[i++]) << card;
    // An equal final index shows that neither client took more or fewer colours than predicted,
    // which would put later draws out of step.
    for (auto* client : {&s->host(), &s->guest()})
        s->match.With(*client, [index] { EXPECT_EQ(RandomColorGenerator::instance->nextIndex, index); });
}

TEST(Scrambler, ItsWorthOnTheBoardByRound) {
    LastingScenario s({Lasting("Scrambler")}, "4: 9");
    s.Place(kFirst, 4);
    auto* card = dynamic_cast<LastingEffectCard*>(s.Slot(4));
    s->match.With(s->host(), [&] {
        // The round is set directly instead of being played through. The worth does not simply
        // rise with it: it is 90 in round 7 and falls to 10 in round 8.
        for (auto [round, worth] : {std::pair{1, 21.f}, {4, 30.f}, {7, 90.f}, {8, 10.f}}) {
            s->host().game().round = round;
            EXPECT_EQ(card->ValueOnBoard(), worth) << round;
        }
    });
}

TEST(Immortal, OnItsOwnersSideTheRowsSmallestCardChangesPlacesWithTheAfterlifesBiggest) {
    LastingScenario s({Lasting("Immortal", kDraws)}, "1: 6 13 | 3: 5");
    // The 5.1 goes under the slot card and so takes no part in the row's swaps.
    s.OnTopOfDeck({"5.1"});
    s.Place(kFirst, 1);  // 13 is found there: the smallest (6) goes, the afterlife's 16 comes
    EXPECT_EQ(s.Row(1), (Names{"13", "16"}));
    s.MoveAndCheck("5", 1);  // now 5 is the smallest, and the afterlife's biggest is the 6
    // The card that comes back joins at the end of the row: 13, 16, 5 loses the 5 and gains the 6
    // that the first swap sent away.
    EXPECT_EQ(s.Row(1), (Names{"13", "16", "6"}));
}

TEST(Plus5Minus5, OnTheOpponentsSideEachCardOfItsColoursLosesFiveOnce) {
    LastingScenario s({Lasting("Plus5Minus5", R"({"colorToAffect1":"blue","colorToAffect2":"green"})")},
                      "4: 9 12 6 | 3: 9.1");
    s.Place(kFirst, 4);
    EXPECT_EQ(s->Card("9")->properties.value, 4);
    EXPECT_EQ(s->Card("12")->properties.value, 7);
    // The 6 is orange, neither of the two colours in the settings, so it keeps its value.
    EXPECT_EQ(s->Card("6")->properties.value, 6);
    // Two further checks follow, one with a newcomer and one with a card already in the row, and
    // neither may take a second five from the 9.
    s.MoveAndCheck("9.1", 4);
    s.MoveAndCheck("6", 4);
    EXPECT_EQ(s->Card("9")->properties.value, 4) << "once only";
}

TEST(Plus5Minus5, OntoATakenSlotItDestroysThatCardAndGoesToTheDiscard) {
    LastingScenario s({Lasting("MouseTrap", kDraws),
                       Lasting("Plus5Minus5", R"({"colorToAffect1":"blue","colorToAffect2":"green"})")},
                      "1: 6");
    // The 13 goes under the first card. When the second placement destroys that card, the 13 ends
    // up last in the afterlife, as the final check expects.
    s.OnTopOfDeck({"13"});
    s.Place(kFirst, 1);
    s.Place(kSecond, 1);
    EXPECT_EQ(s.Slot(1), nullptr);
    // A set is used because the order in which the two cards reach the discard does not matter
    // here.
    std::set<std::string> discard;
    for (FactionCard* card : s->host().factions().p1Discard) discard.insert(card->cardID);
    EXPECT_EQ(discard, (std::set<std::string>{kFirst, kSecond}));
    EXPECT_EQ(s.Afterlife().back(), "13");
}

}  // namespace
