// Scenarios of the one-round round-effect cards: played by the host with the guest replaying
// every echoed step; at the host's next turn start the card is destroyed on both clients and the
// protections and freezes it fathered end. The moves name faction cards by id; several copies of
// one id reach the copy played. Default catalogue card n is worth n; its colour runs
// blue, black, brown, green, red, orange, gray, purple from card 1 (and again from 9). The
// neutral row starts with cards 2, 3 and 4; rows 0 and 6 protect.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"
#include "tests/cards/effects/RoundEffectScenario.h"

using namespace kyx::test;

namespace {

// The host's next turn start: the expiry list destroys the card on both clients.
void NextTurnStart(RoundEffectScenario& s) {
    // The round has to move on before the moment is entered: the expiry is booked in the list of
    // round 2, and a turn start entered while still in round 1 would look in another list and
    // leave the card lying.
    s.NextRound();
    s.Enter(M::TurnSt1);
}

TEST(Gabriel, LiesOnTheTableUntilItsOwnersNextTurnStartAndItsProtectionsEndThen) {
    RoundEffectScenario s({"01-2-007", "01-1-014", "01-1-010"}, Factions::alphaguard);
    // A board string gives rows by number, !f for a card already frozen and !p for one already
    // protected; a suffix as in 13.1 names another copy with the same value.
    s.SetBoard("1: 9 | 2: 5 12!f | 4: 7");
    s.Play("01-2-007");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Table(), (Cards{"01-2-007"}));
    EXPECT_EQ(s.At(0).size(), 1u) << "a draw into row 0";
    for (const char* card : {"9", "5", "12"}) EXPECT_TRUE(Protected(s, card)) << card << ", frozen ones too";
    // The protections cover rows 1 and 2, the owner's side; the 7 stands in row 4 and gets none.
    EXPECT_FALSE(Protected(s, "7"));
    // Booked for the owner's next turn start: TurnSt1 here, TurnSt2 on the other client.
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 2), 1u);
    EXPECT_EQ(s.Pending(false, M::TurnSt2, 2), 1u);

    NextTurnStart(s);
    EXPECT_TRUE(s.Table().empty());
    for (const char* card : {"9", "5", "12"}) EXPECT_FALSE(Protected(s, card)) << card;
    // The bookings must be gone along with the card, on both clients, or a later tick of these
    // lists would still find it.
    EXPECT_EQ(s.Pending(true, M::TurnSt1, 2), 0u);
    EXPECT_EQ(s.Pending(false, M::TurnSt2, 2), 0u);
}

// The round limit is 8, so a card played in round 8 has no owner's turn start left to expire at.
// It is booked nowhere and stays on the table with its protection through the game end.
TEST(Phobia, PlayedInTheLastRoundKeepsItsProtectionToTheEnd) {
    RoundEffectScenario s({"03-1-023", "03-2-009", "03-1-024"}, Factions::shadowcell);
    s.SetRound(8);
    s.SetBoard("2: 5");
    s.Play("03-1-023");
    s.Pick("5");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "5"), 23);
    EXPECT_TRUE(Protected(s, "5"));
    // The loop runs well past the last round, so a booking made for a round that never comes would
    // show up too.
    for (int round = 1; round < 20; ++round) EXPECT_EQ(s.Pending(true, M::TurnSt1, round), 0u) << round;
    // This takes the round to 9, one past the limit, which is the round the final GameEnd1 moment
    // belongs to.
    s.NextRound();
    s.Enter(M::GameEnd1);
    EXPECT_EQ(s.Table(), (Cards{"03-1-023"}));
    EXPECT_TRUE(Protected(s, "5"));
}

// The colour is taken from the card killed at play: the 5 is red. At the turn start the red cards
// in rows 4 and 5 are 13.1, 5.1 and 13, the blue 9 being left out. The highest value is 13, held
// twice, and the copy in row 5 is scanned later, so it dies.
TEST(Poison, StrikesTheBestOpponentCardOfTheKilledColourAtTheNextTurnStart) {
    RoundEffectScenario s({"03-2-009", "03-1-023", "03-1-024"}, Factions::shadowcell);
    s.SetBoard("2: 5 | 4: 13.1 9 | 5: 5.1 13");
    s.Play("03-2-009");
    s.Pick("5");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Has(s.At(-1), "5"));
    NextTurnStart(s);
    EXPECT_TRUE(Has(s.At(-1), "13")) << "of two red 13s the last in the scan";
    EXPECT_FALSE(Has(s.At(-1), "13.1"));
    EXPECT_TRUE(s.Table().empty());
}

// With nothing to choose at play there is no colour: the turn start kills nothing.
TEST(Poison, WithNothingChosenAtPlayKillsNothingLater) {
    RoundEffectScenario s({"03-2-009", "03-1-023", "03-1-024"}, Factions::shadowcell);
    // With the three neutral cards protected there is nothing to pick, so the play must end
    // without waiting for a choice.
    for (const char* neutral : {"2", "3", "4"}) s.SetProtected(neutral);
    s.Play("03-2-009");
    ASSERT_TRUE(s.Ends());
    // The 9 is laid after the play has ended; set earlier, it could have been offered as the
    // choice and given the card a colour.
    s.SetBoard("4: 9");  // blue, the colour a card chosen by default would have
    // The afterlife can hold cards from the start of a scenario, so the test compares its size
    // before and after instead of expecting it empty.
    const size_t dead = s.At(-1).size();
    NextTurnStart(s);
    EXPECT_EQ(s.At(-1).size(), dead) << "no default colour strikes the blue card";
    EXPECT_TRUE(s.Table().empty());
}

TEST(HardFreeze, ProtectsTheOwnersRowTwoAndFreezesTheOpponentsRowFour) {
    RoundEffectScenario s({"01-1-014", "01-2-007", "01-1-010"}, Factions::alphaguard);
    // The 7 starts out protected and the 10 frozen, so the test can tell what the card adds from
    // what was there before.
    s.SetBoard("2: 5 6 7!p | 4: 9 10!f");
    s.Play("01-1-014");
    ASSERT_TRUE(s.Ends());
    for (const char* card : {"5", "6", "7"}) EXPECT_TRUE(Protected(s, card)) << card;
    EXPECT_TRUE(Frozen(s, "9"));
    // The sent actions show what the end state cannot: two protections, for 5 and 6, and one
    // freeze, for 9. A second action on 7 or 10 would leave the board looking the same.
    const Cards sent = s.HostSentTypes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CommProtectAction"), 2) << "none for the protected card";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CommFreezeAction"), 1) << "none for the frozen card";
    NextTurnStart(s);
    EXPECT_FALSE(Protected(s, "5"));
    EXPECT_FALSE(Frozen(s, "9"));
    // The expiry ends what this card fathered, and the protection of the 7 came from the board
    // setup, so it has to survive.
    EXPECT_TRUE(Protected(s, "7")) << "its own protection is not the card's";
}

// Two copies of one id, the hand in another order than the pool (as draws leave it): the copy
// played is the one laid on the table, booked and destroyed on both clients.
TEST(HardFreeze, OfTwoCopiesOfOneIdThePlayedOneIsLaidAndDestroyedOnBothClients) {
    RoundEffectScenario s({"01-1-014", "01-1-014", "01-2-007"}, Factions::alphaguard);
    const std::string owner = s.host().name();
    // Both clients' hands are reversed alike, so that the first copy in the hand and the first in
    // the pool are different objects. A lookup by id that went to the wrong list would then lay or
    // destroy the wrong copy on one of the clients.
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            auto& hand = client->factions().HandOf(owner);
            std::reverse(hand.begin(), hand.end());
        });
    s.SetBoard("2: 5 | 4: 9");
    s.Play("01-1-014");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Table(), (Cards{"01-1-014"}));
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            FactionManager& fm = client->factions();
            const auto& row = client->roundEffects().RowOf(owner);
            // A failed ASSERT in here leaves the lambda and not the whole test; it keeps the
            // front() calls below from reading an empty row.
            ASSERT_EQ(row.size(), 1u);
            const auto& hand = fm.HandOf(owner);
            // The comparison is by pointer, because the copy still in the hand has the same id and
            // would match by name.
            EXPECT_EQ(std::count(hand.begin(), hand.end(), row.front()), 0) << "the laid copy left the hand";
            EXPECT_EQ(row.front()->currentOwner, owner);
        });
    EXPECT_TRUE(Protected(s, "5"));
    NextTurnStart(s);
    EXPECT_TRUE(s.Table().empty()) << "its owner led the expiry";
    EXPECT_FALSE(Protected(s, "5"));
    EXPECT_FALSE(Frozen(s, "9"));
}

TEST(GrimOrder, TriplesAndDoublesTheTwoDrawsAndProtectsOne) {
    RoundEffectScenario s({"04-1-029", "04-1-024", "04-1-025"}, Factions::dawnlight);
    // The names are read before the play, since drawing takes these two cards off the deck.
    const std::string first = s.DeckTop(0), second = s.DeckTop(1);
    s.Play("04-1-029");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{first, second}));
    // The first card drawn is tripled and the second doubled, both measured from the starting
    // value.
    EXPECT_EQ(Value(s, first), 3 * s.Card(first)->properties.startingValue);
    EXPECT_EQ(Value(s, second), 2 * s.Card(second)->properties.startingValue);
    // Two different answers mean that exactly one of the two is protected; the test leaves open
    // which.
    EXPECT_NE(Protected(s, first), Protected(s, second));
}

// A deck of one card: only that card is read, drawn and protected.
TEST(GrimOrder, ReadsOnlyTheDeckCardsThatAreThere) {
    RoundEffectScenario s({"04-1-029", "04-1-024", "04-1-025"}, Factions::dawnlight);
    s.KeepInDeck(1);
    const std::string only = s.DeckTop(0);
    s.Play("04-1-029");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(1), (Cards{only}));
    EXPECT_EQ(Value(s, only), 3 * s.Card(only)->properties.startingValue);
    // With a single card drawn there is no choice left, so the protection has to land on it.
    EXPECT_TRUE(Protected(s, only));
}

TEST(Counterpart, OneEligibleCardEndsBlackAndIsProtectedUntilTheTurnStart) {
    RoundEffectScenario s({"01-1-010", "01-2-007", "01-1-014"}, Factions::alphaguard);
    s.SetBoard("4: 5 10");  // 10 is black already
    s.Play("01-1-010");
    // The 10 is left out because a card that is black already cannot be chosen. Once the 5 has
    // turned black it drops out as well, so the second choice finds no card and the play ends
    // after one pick.
    EXPECT_EQ(s.Offered(), (Cards{"5"}));
    s.Pick("5");
    ASSERT_TRUE(s.Ends()) << "the second choice offers nothing";
    EXPECT_EQ(s.Card("5")->properties.cardColor, CardColors::black);
    EXPECT_TRUE(Protected(s, "5"));
    NextTurnStart(s);
    EXPECT_FALSE(Protected(s, "5"));
    // The expiry takes back the protection but not the colour.
    EXPECT_EQ(s.Card("5")->properties.cardColor, CardColors::black);
}

TEST(Neuromerge, MergesIntoTheLastPickProtectsTheBestAndKillsTheWorst) {
    RoundEffectScenario s({"04-1-024", "04-1-029", "04-1-025"}, Factions::dawnlight);
    s.SetBoard("1: 5 3.1 | 2: 4.1");
    s.Play("04-1-024");
    EXPECT_EQ(s.Offered(), (Cards{"5", "3.1", "4.1"}));
    s.Pick("5");
    s.Pick("3.1");
    s.Pick("4.1");
    ASSERT_TRUE(s.Ends());
    // The values add up on the card picked last: 5 + 3 + 4 = 12. That makes 4.1 the highest of the
    // three, so it is protected, while 3.1 is the lowest and dies.
    EXPECT_EQ(Value(s, "4.1"), 12);
    EXPECT_TRUE(Protected(s, "4.1"));
    EXPECT_TRUE(Has(s.At(-1), "3.1"));
    NextTurnStart(s);
    EXPECT_EQ(Value(s, "4.1"), 12) << "the value change has no father";
    EXPECT_FALSE(Protected(s, "4.1"));
}

TEST(FrozenAssets, FreezesTheOwnersMovableCardsThenReducesOne) {
    RoundEffectScenario s({"02-1-007", "02-1-002", "02-1-003"}, Factions::razorcorp);
    s.SetBoard("1: 5 | 2: 6 7!p | 4: 12");
    s.Play("02-1-007");
    s.Pick("12");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(Frozen(s, "5") && Frozen(s, "6"));
    // The 7 is protected, so it does not count as movable and the freeze passes it by.
    EXPECT_FALSE(Frozen(s, "7"));
    EXPECT_EQ(Value(s, "12"), 4);
    NextTurnStart(s);
    EXPECT_FALSE(Frozen(s, "5") || Frozen(s, "6"));
    // The freezes end with the card, but the drop from 12 to 4 is lasting.
    EXPECT_EQ(Value(s, "12"), 4);
}

TEST(Maven, TheNeutralCardTakesBothValuesMovesAndIsProtected) {
    RoundEffectScenario s({"04-1-025", "04-1-029", "04-1-024"}, Factions::dawnlight);
    s.SetBoard("2: 4.1 | 4: 7");
    s.Play("04-1-025");
    s.Pick("2");
    s.Pick("7");
    s.Pick("4.1");
    // The qualified call reaches the base scenario's offer, which also reads a drag, where the
    // derived one reads the table card's choice.
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"2"})) << "the drag";
    s.Drop("2", 5);
    ASSERT_TRUE(s.Ends());
    // The neutral 2 keeps its own value and adds the two picked after it: 2 + 7 + 4 = 13.
    EXPECT_EQ(Value(s, "2"), 13);
    EXPECT_TRUE(Has(s.At(5), "2"));
    EXPECT_TRUE(Protected(s, "2"));
}

TEST(Suffocator, TheDrawnAndTheRevivedCardEndOnOppositeSidesDoubledAndNegated) {
    RoundEffectScenario s({"03-1-024", "03-1-023", "03-2-009"}, Factions::shadowcell);
    const std::string drawn = s.DeckTop(0);
    s.Play("03-1-024");
    const Cards offered = s.CardScenario::Offered();
    // The size is asserted first because both entries are read by index below. The revived card is
    // not known beforehand, so its name has to come from the offer.
    ASSERT_EQ(offered.size(), 2u) << "the drawn card and one revived from the afterlife";
    EXPECT_EQ(offered[0], drawn);
    const std::string revived = offered[1];
    s.Drop(drawn, 1);
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{revived})) << "to the other side";
    s.Drop(revived, 5);
    ASSERT_TRUE(s.Ends());
    // The drawn card went to row 1 and is doubled, 2 times its start; the revived one went to row
    // 5 and gets -2 times its start.
    EXPECT_EQ(Value(s, drawn), 2 * s.Card(drawn)->properties.startingValue);
    EXPECT_TRUE(Protected(s, drawn));
    EXPECT_EQ(Value(s, revived), -2 * s.Card(revived)->properties.startingValue);
}

TEST(TheScarecrow, TwoCardsOfRowFourComeToRowOneInThePlayersOrderUnshuffled) {
    RoundEffectScenario s({"04-1-023", "04-1-029", "04-1-024"}, Factions::dawnlight);
    s.SetBoard("4: 9 10 | 5: 12!p");
    s.Play("04-1-023");
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"9", "10"})) << "row 5 has no movable card";
    s.Drop("10", 1);
    EXPECT_EQ(s.CardScenario::Offered(), (Cards{"9"}));
    s.Drop("9", 1);
    ASSERT_TRUE(s.Ends());
    // The board had 9 before 10, but 10 was dropped first, so row 1 keeps the order of the drops.
    EXPECT_EQ(s.At(1), (Cards{"10", "9"}));
    EXPECT_TRUE(Protected(s, "9") && Protected(s, "10"));
    const Cards sent = s.HostSentTypes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "CardShuffleAction"), 0);
}

TEST(RedSky, OpponentValuesFallBackAndTheChosenCardIsDoubledAndProtected) {
    RoundEffectScenario s({"04-1-030", "04-1-029", "04-1-024"}, Factions::dawnlight);
    s.SetBoard("2: 6 | 4: 7 | 5: 11");
    // One card is put above its start, 7 to 9, and one below, 11 to 0, so that a plain reset of
    // both would be told apart from a reset that only lowers.
    s.SetValue("7", 9);
    s.SetValue("11", 0);
    s.Play("04-1-030");
    s.Pick("6");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Value(s, "7"), 7) << "back to its starting value";
    EXPECT_EQ(Value(s, "11"), 0) << "below its start: unchanged";
    EXPECT_EQ(Value(s, "6"), 12);
    EXPECT_TRUE(Protected(s, "6"));
}

// Lasting effects stand in the slots of rows 1 (the owner's), 4 and 5 (the opponent's): the
// opponent's go, the highest slot first, and the owner's stays.
TEST(RedSky, RemovesTheOpponentsLastingEffectsHighestSlotFirst) {
    RoundEffectScenario s({"04-1-030", "04-1-029", "04-1-024"}, Factions::dawnlight);
    s.SetBoard("2: 6");
    const std::string hostName = s.host().name(), guestName = s.guest().name();
    struct Placed {
        const char* id;
        bool hosts;
        size_t hostSlot;
    };
    // Slots are given as the host sees them: 0 is row 1, 2 is row 4 and 3 is row 5.
    const Placed placed[] = {{"02-1-006", true, 0}, {"02-1-006", false, 2}, {"03-4-007", false, 3}};
    const auto catalogue = kyx::test::GameFactionCards();
    for (auto* client : {&s.host(), &s.guest()})
        s.match.With(*client, [&] {
            FactionManager& fm = client->factions();
            // The cards are built on both clients by hand. Host slots 0, 2 and 3 become 3, 1 and 0
            // on the guest. Each card goes into its slot and into the rowEffects list, so the two
            // views agree.
            for (const Placed& p : placed) {
                auto data = std::find_if(catalogue.begin(), catalogue.end(),
                                         [&](const FactionCardData& d) { return d.cardID == p.id; });
                // The catalogue entry is dereferenced as found, so an id used in the placed table
                // must exist in the catalogue.
                FactionCard* card = fm.MakeCard(*data);
                card->owner = card->currentOwner = p.hosts ? hostName : guestName;
                // Slots run over rows 1, 2, 4, 5: the guest sees the host's slot mirrored.
                fm.rowEffectsCards[client == &s.host() ? p.hostSlot : 3 - p.hostSlot] = card;
                fm.rowEffects.push_back(card);
            }
        });
    s.Play("04-1-030");
    s.Pick("6");
    ASSERT_TRUE(s.Ends());
    Cards removed;
    // The id is cut out of the sent text: 17 characters for the action name with its slashes, the
    // guest's name, one more slash, then the 8 characters of an id such as 03-4-007. The order of
    // the sent messages is the order of removal.
    for (const std::string& wire : s.host().hub.sent)
        if (auto at = wire.find("/RemoveLECAction/" + guestName + "/"); at != std::string::npos)
            removed.push_back(wire.substr(at + 18 + guestName.size(), 8));
    EXPECT_EQ(removed, (Cards{"03-4-007", "02-1-006"})) << "row 5's card, then row 4's";
    s.match.With(s.host(), [&] {
        const auto& slots = s.host().factions().rowEffectsCards;
        ASSERT_NE(slots[0], nullptr);
        EXPECT_EQ(slots[0]->owner, hostName) << "the owner's own lasting effect stays";
        EXPECT_EQ(slots[2], nullptr);
        EXPECT_EQ(slots[3], nullptr);
    });
    EXPECT_TRUE(Protected(s, "6"));
}

TEST(Criterion, TheSecondSwapCannotTakeBackTheFirstsCardAndTheRevivedAreProtectedUntilTheTurnStart) {
    RoundEffectScenario s({"04-1-022", "04-1-029", "04-1-024"}, Factions::dawnlight);
    s.SetBoard("afterlife: 9 10 | 2: 5 | 4: 13");
    const Cards before = s.At(-1);
    s.Play("04-1-022");
    // The offer runs row by row: the 5 of row 2, the neutral row, then the 13 of row 4.
    EXPECT_EQ(s.Offered(), (Cards{"5", "2", "3", "4", "13"}));
    s.Pick("5");
    // The card scenario's offer also reads an afterlife choice.
    EXPECT_EQ(s.CardScenario::Offered(), before);
    s.PickInAfterlife("9");
    // The revived 9 takes the place of the 5 in row 2, as the 10 later takes that of the 13 in row
    // 4.
    EXPECT_EQ(s.At(2), (Cards{"9"}));
    s.Pick("13");
    const Cards second = s.CardScenario::Offered();
    EXPECT_FALSE(Has(second, "5")) << "the first swap's card is not offered back";
    EXPECT_TRUE(Has(s.At(-1), "5")) << "though it lies in the afterlife on both clients";
    s.PickInAfterlife("10");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.At(4), (Cards{"10"}));
    const Cards dead = s.At(-1);
    const auto at = [&](const char* card) {
        return std::find(dead.begin(), dead.end(), card) - dead.begin();
    };
    EXPECT_LT(at("5"), at("13")) << "the first swap's card before the second's";
    EXPECT_TRUE(Protected(s, "9"));
    EXPECT_TRUE(Protected(s, "10"));
    EXPECT_EQ(s.Table(), (Cards{"04-1-022"}));
    NextTurnStart(s);
    EXPECT_FALSE(Protected(s, "9"));
    EXPECT_FALSE(Protected(s, "10"));
    EXPECT_TRUE(s.Table().empty());
}

TEST(Salvation, WithNothingOnItsOwnSideStillOffersTheOpponentsSide) {
    RoundEffectScenario s({"01-1-013", "01-2-007", "01-1-014"}, Factions::alphaguard);
    s.SetBoard("1: 3.1 | 2: 5!p | 4: 6");  // 3 is brown
    s.Play("01-1-013");
    // On the own side 3.1 is brown already and 5 is protected, so the first choice is empty and
    // the play must go straight on to row 4.
    EXPECT_EQ(s.Offered(), (Cards{"6"}));
    s.Pick("6");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Card("6")->properties.cardColor, CardColors::brown);
    EXPECT_TRUE(Protected(s, "6"));
}

TEST(OneRoundCards, TwoOfOneOwnerAreDestroyedInTheOrderTheyWereBooked) {
    RoundEffectScenario s({"01-2-007", "01-1-014", "01-1-010"}, Factions::alphaguard);
    s.SetBoard("2: 5");
    s.Play("01-2-007");
    ASSERT_TRUE(s.Ends());
    s.Play("01-1-014");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Table(), (Cards{"01-2-007", "01-1-014"}));
    s.NextRound();
    // Both cards are booked in the same list, and this one moment has to destroy the two of them,
    // not just the first.
    s.Enter(M::TurnSt1);
    EXPECT_TRUE(s.Table().empty());
    EXPECT_EQ(s.DiscardTail(2), (Cards{"01-2-007", "01-1-014"}));
}

}  // namespace
