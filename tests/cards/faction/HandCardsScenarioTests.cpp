// Scenarios of the faction-hand cards on the game's own catalogue, played by the host with the
// guest replaying every echoed step. Each player is dealt the first three cards of its deck; the
// rest is its faction deck, top first. A deck holds cards of its player's faction only, so each
// faction gets three cards of the tests: one that plays without an effect, a filler that does the
// same, and one without a script, which can never be played now.
#include <gtest/gtest.h>

#include <algorithm>

#include "src/actions/LastingEffectActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "tests/cards/faction/KillScenario.h"

using namespace kyx::test;

namespace {

// The prefix is the enum value plus one behind a fixed zero, for example 02 for razorcorp.
std::string Prefix(Factions f) {
    return "0" + std::to_string(static_cast<int>(f) + 1);
}
std::string Plain(Factions f) {
    return Prefix(f) + "-1-090";
}
std::string Filler(Factions f) {
    return Prefix(f) + "-1-091";
}
std::string Unplayable(Factions f) {
    return Prefix(f) + "-1-092";
}

FactionCardData CardData(std::string id, std::string className, Factions faction, Rarities rarity) {
    FactionCardData card;
    card.cardID = std::move(id);
    // The name is copied from className before the next line moves the string away, so these two
    // lines must keep their order.
    card.cardName = className;
    card.className = std::move(className);
    card.faction = faction;
    card.rarity = rarity;
    return card;
}

// Lasting-effect cards the guest can hold (it plays razorcorp).
const std::string kLasting = "02-1-006";  // places and stays
const std::string kOtherLasting = "02-4-010";
const std::string kScales = "02-1-093";  // the Balance Scales class

// Extends the given catalogue instead of replacing it, so real cards and test cards can share a
// deck. The class name decides how a card behaves: NotScriptedYet has no script, which makes that
// card unplayable.
std::vector<FactionCardData> WithTestCards(std::vector<FactionCardData> cards) {
    for (Factions f :
         {Factions::alphaguard, Factions::razorcorp, Factions::shadowcell, Factions::dawnlight}) {
        cards.push_back(CardData(Plain(f), "KyxConvert", f, Rarities::action));
        cards.push_back(CardData(Filler(f), "UselessAICard", f, Rarities::action));
        cards.push_back(CardData(Unplayable(f), "NotScriptedYet", f, Rarities::action));
    }
    cards.push_back(CardData(kScales, "Plus5Minus5", Factions::razorcorp, Rarities::action));
    // Changes the card pushed just above. CardData leaves the kind at its default, so a lasting
    // effect has to be marked afterwards, before another card is added.
    cards.back().kind = FactionCardKind::lastingEffect;
    return cards;
}

Cards Ids(const std::vector<FactionCard*>& cards) {
    Cards ids;
    for (const FactionCard* card : cards) ids.push_back(card->cardID);
    return ids;
}

// The guest plays razorcorp.
const std::string kPlain = Plain(Factions::razorcorp);
const std::string kFiller = Filler(Factions::razorcorp);
const std::string kUnplayable = Unplayable(Factions::razorcorp);

// A match whose decks decide both the hands and the draws. The default guest deck has exactly
// three cards, which are all dealt, so the guest's faction deck is then empty. A test that takes
// from that deck must pass a longer one.
struct HandScenario : CardScenario {
    HandScenario(Factions hostFaction, Cards hostDeck, Cards guestDeck = {kFiller, kFiller, kFiller},
                 std::vector<FactionCardData> catalogue = GameFactionCards())
        : CardScenario(std::move(hostDeck), std::move(guestDeck), hostFaction,
                       WithTestCards(std::move(catalogue))) {}

    // The host's view of the hands, decks and discards: "own" the host's, else the guest's.
    Cards Hand(bool own) { return Ids(own ? host().factions().P1Hand : host().factions().P2Hand); }
    Cards Deck(bool own) {
        return Ids(own ? host().factions().P1FactionDeck : host().factions().P2FactionDeck);
    }
    Cards Discard(bool own) { return Ids(own ? host().factions().p1Discard : host().factions().p2Discard); }
    // The guest places a lasting-effect card of its hand into the slot of a row (host numbering).
    void GuestPlaces(const std::string& cardID, int row) {
        // The two clients count the rows from opposite sides, so the host's row 4 is the guest's
        // row 2, and 6 - row converts between them.
        match.Queue(guest(), std::make_shared<PlaceLastingEffectRequest>(cardID, 6 - row, false));
        Agree("after the guest placed " + cardID);
    }
    // The host's slot of a row: "id(current owner)", "" when empty.
    std::string Slot(int row) {
        std::string slot;
        // SlotOfRow takes no client, so the lookup has to run with the host as the current one.
        match.With(host(), [&] {
            if (FactionCard* card = LastingEffectBase::SlotOfRow(row))
                slot = card->cardID + "(" + card->currentOwner + ")";
        });
        return slot;
    }
    // Field i of each wire string of a type the host sent since the play began
    // ("sender/type/field 2/...").
    Cards Sent(const std::string& type, size_t i) {
        Cards found;
        for (const std::string& wire : HostSent()) {
            if (wire.find("/" + type + "/") == std::string::npos) continue;
            // Moves past i slashes, counting the sender as field 0 and the type as field 1. In
            // Alice/FactDrawAction/origin/Bob/Alice, field 3 starts after the third slash and
            // gives Bob. The last field has no slash behind it; the length is then larger than the
            // rest of the string, and substr stops at its end.
            size_t at = 0;
            for (size_t n = 0; n < i && at != std::string::npos; ++n) at = wire.find('/', at) + 1;
            found.push_back(wire.substr(at, wire.find('/', at) - at));
        }
        return found;
    }
};

// The host's own test cards of a faction.
struct Own {
    explicit Own(Factions f) : plain(Plain(f)), filler(Filler(f)), unplayable(Unplayable(f)) {}
    std::string plain, filler, unplayable;
};

// ---- Proselytize

const Own dawn(Factions::dawnlight);

TEST(Proselytize, TheDrawnCardIsPlayedNowAfterTheCardLeaves) {
    // The first three cards form the hand, so the plain card is on top of the faction deck and is
    // the one drawn.
    HandScenario s(Factions::dawnlight, {"04-1-012", dawn.filler, dawn.filler, dawn.plain, dawn.filler});
    s.Play("04-1-012");
    // Only the drawn card is offered, although the fillers in the hand could be played too.
    EXPECT_EQ(s.Offered(), (Cards{dawn.plain}));
    s.PickFromHand(dawn.plain);
    ASSERT_TRUE(s.Ends());
    // The order matters: the first card is removed before the second is inserted, so the two plays
    // never overlap.
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "FactDrawAction", "RemoveFactionCard",
                                        "InsertFactionCardAction", "RemoveFactionCard"}));
    EXPECT_EQ(s.Hand(true), (Cards{dawn.filler, dawn.filler}));
    EXPECT_EQ(s.Discard(true), (Cards{"04-1-012", dawn.plain}));
    EXPECT_EQ(s.Deck(true), (Cards{dawn.filler}));
}

TEST(Proselytize, AnUnplayableDrawAsksToDiscardAndWaitsUntilConfirmed) {
    HandScenario s(Factions::dawnlight, {"04-1-012", dawn.filler, dawn.filler, dawn.unplayable});
    s.Play("04-1-012");
    s.PickFromHand(dawn.unplayable);
    ASSERT_EQ(s.DialogsShown(), 1u);
    // Declining closes the dialog but settles nothing, so the card is still waiting for a pick.
    EXPECT_TRUE(s.AnswerDialog(false));
    EXPECT_EQ(s.DialogsShown(), 0u);
    EXPECT_EQ(s.Offered(), (Cards{dawn.unplayable})) << "declined: the offer stays open";
    s.PickFromHand(dawn.unplayable);
    ASSERT_EQ(s.DialogsShown(), 1u) << "each pick of the card asks again";
    EXPECT_TRUE(s.AnswerDialog(true));
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{dawn.filler, dawn.filler}));
    EXPECT_EQ(s.Discard(true), (Cards{"04-1-012", dawn.unplayable}));
    EXPECT_EQ(Count(s.HostSentTypes(), "InsertFactionCardAction"), 1u) << "nothing else was played";
    // The discard is a move of its own and not a play, so the guest can repeat it from the wire.
    EXPECT_EQ(Count(s.HostSentTypes(), "RemoveCardFromHandAction"), 1u);
}

TEST(Proselytize, ADrawnLastingEffectCardGoesIntoAFreeSlotOfThePlayersChoice) {
    HandScenario s(Factions::dawnlight, {"04-1-012", dawn.filler, dawn.filler, "04-1-020"});
    s.Play("04-1-012");
    s.PickFromHand("04-1-020");
    // Row 3 has no slot for a lasting effect, so an empty board offers these four rows.
    EXPECT_EQ(s.Offered(), (Cards{"1", "2", "4", "5"}));
    s.PickRow(2);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(Count(s.HostSentTypes(), "PlaceLastingEffectAction"), 1u);
    EXPECT_EQ(Count(s.HostSentTypes(), "InsertFactionCardAction"), 1u) << "placed, not played";
    // The slots are stored from index 0, so row 2 is entry 1.
    FactionCard* slot = s.host().factions().rowEffectsCards[1];
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->cardID, "04-1-020");
}

TEST(Proselytize, AnEmptyDeckEndsTheCardWithoutAnOffer) {
    // All three cards are dealt, which leaves the faction deck empty from the start.
    HandScenario s(Factions::dawnlight, {"04-1-012", dawn.filler, dawn.filler});
    s.Play("04-1-012");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Discard(true), (Cards{"04-1-012"}));
}

// ---- Blueburn, TheCraftyButcher, MindSwipe

const Own shadow(Factions::shadowcell);

TEST(Blueburn, PlaysACardOfTheOpponentsHandForItsPlayer) {
    HandScenario s(Factions::shadowcell, {"03-1-013", shadow.filler, shadow.filler},
                   {kFiller, kPlain, kUnplayable});
    s.Play("03-1-013");
    EXPECT_EQ(s.Offered(), (Cards{kFiller, kPlain, kUnplayable})) << "the whole opponent hand";
    s.PickFromHand(kPlain);
    ASSERT_TRUE(s.Ends());
    // The two cards that were not picked stay with the guest in their old order.
    EXPECT_EQ(s.Hand(false), (Cards{kFiller, kUnplayable}));
    // Field 3 is the player whose hand the card leaves: Alice for Blueburn itself, Bob for the
    // card it plays.
    EXPECT_EQ(s.Sent("InsertFactionCardAction", 3), (Cards{"Alice", "Bob"}))
        << "played from the opponent's hand";
    EXPECT_EQ(Count(s.HostSentTypes(), "RemoveFactionCard"), 2u) << "the played card ran for the host";
}

TEST(Blueburn, AConfirmedUnplayablePickLeavesTheOpponentsHandForTheDiscard) {
    HandScenario s(Factions::shadowcell, {"03-1-013", shadow.filler, shadow.filler},
                   {kFiller, kPlain, kUnplayable});
    s.Play("03-1-013");
    s.PickFromHand(kUnplayable);
    ASSERT_TRUE(s.AnswerDialog(true));
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(false), (Cards{kFiller, kPlain}));
    // The card goes to the discard of the player it was taken from, not to that of the player who
    // picked it.
    EXPECT_EQ(s.Discard(false), (Cards{kUnplayable}));
    EXPECT_EQ(Count(s.HostSentTypes(), "InsertFactionCardAction"), 1u);
}

TEST(Blueburn, AnEmptyOpponentHandEndsTheCard) {
    // The empty deck is passed explicitly, because the default would give the guest three fillers
    // in hand.
    HandScenario s(Factions::shadowcell, {"03-1-013", shadow.filler, shadow.filler}, {});
    s.Play("03-1-013");
    ASSERT_TRUE(s.Ends()) << "no offer that nothing can answer";
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
}

TEST(TheCraftyButcher, PlaysOneStolenCardAndDiscardsTheOther) {
    // Three fillers are dealt to the guest, so the next two cards, the plain one and 02-4-004, are
    // the top of its faction deck and the ones stolen.
    HandScenario s(Factions::shadowcell, {"03-2-007", shadow.filler, shadow.filler},
                   {kFiller, kFiller, kFiller, kPlain, "02-4-004", kFiller});
    s.Play("03-2-007");
    EXPECT_EQ(s.Offered(), (Cards{kPlain, "02-4-004"}));
    // Two of the three remaining cards were taken, and both were in the host's hand when the offer
    // opened.
    EXPECT_EQ(s.Deck(false), (Cards{kFiller}));
    s.PickFromHand(kPlain);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{shadow.filler, shadow.filler}));
    // Both stolen cards end in the host's discard, the played one before the one that was not
    // chosen.
    EXPECT_EQ(s.Discard(true), (Cards{"03-2-007", kPlain, "02-4-004"}));
    EXPECT_EQ(s.Sent("RemoveCardFromHandAction", 2), (Cards{"02-4-004"}));
}

// The case where the identifier cannot tell the picked card from the other. No removal is sent,
// and the second card stays in the host's hand.
TEST(TheCraftyButcher, TwoStolenCardsOfOneIdAreNotDiscarded) {
    HandScenario s(Factions::shadowcell, {"03-2-007", shadow.filler, shadow.filler},
                   {kFiller, kFiller, kFiller, kPlain, kPlain});
    s.Play("03-2-007");
    s.PickFromHand(kPlain);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{shadow.filler, shadow.filler, kPlain}));
    EXPECT_TRUE(s.Sent("RemoveCardFromHandAction", 2).empty());
}

TEST(MindSwipe, PlaysOneOfTwoDrawnCardsAndKeepsTheOther) {
    HandScenario s(Factions::shadowcell,
                   {"03-1-012", shadow.filler, shadow.filler, shadow.unplayable, shadow.plain});
    s.Play("03-1-012");
    // The offer shows both drawn cards, including the one that cannot be played, in the order in
    // which they were drawn.
    EXPECT_EQ(s.Offered(), (Cards{shadow.unplayable, shadow.plain}));
    s.PickFromHand(shadow.plain);
    ASSERT_TRUE(s.Ends());
    // The card that was not picked stays in the hand, where TheCraftyButcher would discard it.
    EXPECT_EQ(s.Hand(true), (Cards{shadow.filler, shadow.filler, shadow.unplayable}));
    EXPECT_EQ(s.Discard(true), (Cards{"03-1-012", shadow.plain}));
}

// ---- SleightOfHand, StolenDesigns, TheChairman

TEST(SleightOfHand, KeepsOneDrawnCardAndDiscardsTheOthersLaterFirst) {
    HandScenario s(Factions::razorcorp, {"02-4-005", kFiller, kFiller, kUnplayable, kPlain},
                   {kFiller, kFiller, kFiller, "02-4-004"});
    s.Play("02-4-005");
    // Two cards come from the host's own deck and one from the guest's, and the offer lists them
    // in that order.
    EXPECT_EQ(s.Offered(), (Cards{kUnplayable, kPlain, "02-4-004"}));
    s.PickFromHand(kPlain);  // nothing is played: the card is kept
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{kFiller, kFiller, kPlain}));
    // The discards run from the back of the offer: 02-4-004, drawn last, goes before the
    // unplayable card.
    EXPECT_EQ(s.Sent("RemoveCardFromHandAction", 2), (Cards{"02-4-004", kUnplayable}));
    // Both removals name Alice, since the card drawn from Bob's deck was in her hand by then.
    EXPECT_EQ(s.Sent("RemoveCardFromHandAction", 3), (Cards{"Alice", "Alice"}));
    // The single play is that of SleightOfHand. The kept card was playable, yet picking it does
    // not play it.
    EXPECT_EQ(Count(s.HostSentTypes(), "InsertFactionCardAction"), 1u);
}

TEST(StolenDesigns, DrawsTheOpponentsTopFactionCardIntoTheOwnHand) {
    HandScenario s(Factions::razorcorp, {"02-4-004", kFiller, kFiller}, {kFiller, kFiller, kFiller, kPlain});
    s.Play("02-4-004");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{kFiller, kFiller, kPlain}));
    EXPECT_TRUE(s.Deck(false).empty());
    // Field 3 is the player whose deck is drawn from, field 4 the player who receives the card.
    EXPECT_EQ(s.Sent("FactDrawAction", 3), (Cards{"Bob"}));
    EXPECT_EQ(s.Sent("FactDrawAction", 4), (Cards{"Alice"}));
}

// The game's razorcorp cards and one legendary of another faction, scripted as given.
std::vector<FactionCardData> ChairmanCatalogue(const std::string& legendaryClass) {
    // Dropping the other factions leaves at most one legendary outside razorcorp. The test cards
    // added later have the action rarity, so the spawned card is known in advance.
    std::vector<FactionCardData> cards;
    for (const FactionCardData& card : GameFactionCards())
        if (card.faction == Factions::razorcorp) cards.push_back(card);
    // An empty class name adds no legendary, which sets up the case with nothing to spawn.
    if (!legendaryClass.empty())
        cards.push_back(CardData("04-3-001", legendaryClass, Factions::dawnlight, Rarities::legendary));
    return cards;
}

TEST(TheChairman, SpawnsALegendaryOfAnotherFactionAndPlaysItNow) {
    HandScenario s(Factions::razorcorp, {"02-3-001", kFiller, kFiller}, {kFiller, kFiller, kFiller},
                   ChairmanCatalogue("KyxConvert"));
    s.Play("02-3-001");
    EXPECT_EQ(s.Offered(), (Cards{"04-3-001-00"}));
    s.PickFromHand("04-3-001-00");
    ASSERT_TRUE(s.Ends());
    // The move carries the identifier without a copy number; the 00 of the offered card is added
    // when the spawn runs.
    EXPECT_EQ(s.Sent("SpawnFactionCardAction", 2), (Cards{"04-3-001"}));
    EXPECT_EQ(s.Sent("SpawnFactionCardAction", 3), (Cards{"Alice"}));
    EXPECT_EQ(s.Hand(true), (Cards{kFiller, kFiller}));
    // One removal is for TheChairman and one for the copy, so both plays came to their end.
    EXPECT_EQ(Count(s.HostSentTypes(), "RemoveFactionCard"), 2u);
}

TEST(TheChairman, ASpawnedCardThatCannotBePlayedNowEndsTheCard) {
    // The legendary has no script, so it can never be played: playing it would hold the match.
    HandScenario s(Factions::razorcorp, {"02-3-001", kFiller, kFiller}, {kFiller, kFiller, kFiller},
                   ChairmanCatalogue("NotScriptedYet"));
    s.Play("02-3-001");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Hand(true), (Cards{kFiller, kFiller, "04-3-001-00"})) << "the copy stays in the hand";
    EXPECT_EQ(Count(s.HostSentTypes(), "InsertFactionCardAction"), 1u);
    EXPECT_EQ(s.host().factionHooks.messages, (Cards{"loc_txt_match_message_cantplay"}));
}

TEST(TheChairman, WithNoLegendaryToSpawnItEnds) {
    HandScenario s(Factions::razorcorp, {"02-3-001", kFiller, kFiller}, {kFiller, kFiller, kFiller},
                   ChairmanCatalogue(""));
    s.Play("02-3-001");
    ASSERT_TRUE(s.Ends());
    // Nothing but the card's own play and removal goes out: no spawn is tried and no pick is
    // awaited.
    EXPECT_EQ(s.HostSentTypes(), (Cards{"InsertFactionCardAction", "RemoveFactionCard"}));
}

// ---- Refaction, HeroesAnthem

const Own alpha(Factions::alphaguard);

TEST(Refaction, PlaysAFreshCopyOfAPlayableDiscardedCard) {
    HandScenario s(Factions::alphaguard, {alpha.plain, "01-2-005", alpha.unplayable});
    // This play puts the plain card into the discard, where Refaction looks for its card.
    s.Play(alpha.plain);
    ASSERT_TRUE(s.Ends());
    s.Play("01-2-005");
    // A numbered copy is offered and not the discarded card itself. Refaction already lies in the
    // same discard while its script runs, but it is not offered.
    EXPECT_EQ(s.Offered(), (Cards{alpha.plain + "-00"}));
    s.PickFromHand(alpha.plain + "-00");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Sent("SpawnFactionCardAction", 2), (Cards{alpha.plain}));
    EXPECT_EQ(s.Hand(true), (Cards{alpha.unplayable}));
}

TEST(Refaction, WithNothingPlayableDiscardedItShowsItsMessageAndEnds) {
    HandScenario s(Factions::alphaguard, {"01-2-005", alpha.filler, alpha.filler});
    // Nothing was played before, so the discard holds no card but Refaction, and that does not
    // count as a choice.
    s.Play("01-2-005");
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(s.Sent("SpawnFactionCardAction", 2).empty());
    EXPECT_EQ(s.host().factionHooks.messages, (Cards{"loc_txt_match_message_cantplaydiscard"}));
}

TEST(HeroesAnthem, TheDrawnCardsRarityDecidesTheCommunityDraw) {
    struct Case {
        std::string drawn;
        Cards rows;  // of the community draws the host sent
    };
    // Each drawn card is the fourth of the host's deck and so the top of its faction deck. An
    // empty list means that no community draw may be sent at all.
    const Case cases[] = {
        {alpha.plain, {"2"}},  // action: own row 2
        {"01-3-006", {"6"}},   // legendary: the opponent's row 6
        {"01-2-009", {}},      // epic: none
        {"01-4-006", {}},      // neutral: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        HandScenario s(Factions::alphaguard, {"01-3-002", alpha.filler, alpha.filler, c.drawn});
        s.Play("01-3-002");
        EXPECT_EQ(s.Offered(), (Cards{c.drawn}));
        // The pick is still open at this point, so the community draw follows from drawing the
        // card and does not wait for it to be played. Field 2 is the row that is drawn into.
        EXPECT_EQ(s.Sent("CommDrawAction", 2), c.rows);
    }
}

// ---- The lasting-effect paths

TEST(Blueburn, StealingALastingEffectOffersItsFreeSlotsAndPlacesItFromTheOpponentsHand) {
    HandScenario s(Factions::shadowcell, {"03-1-013", shadow.filler, shadow.filler},
                   {kLasting, kFiller, kLasting, kFiller});
    // The guest holds two of these cards. Placing one fills row 4 and leaves the other in the hand
    // to be stolen.
    s.GuestPlaces(kLasting, 4);
    s.Play("03-1-013");
    s.PickFromHand(kLasting);
    EXPECT_EQ(s.Offered(), (Cards{"1", "2", "5"})) << "the free slots";
    s.PickRow(2);
    ASSERT_TRUE(s.Ends());
    // The card came from Bob's hand, but its current owner in the slot is Alice.
    EXPECT_EQ(s.Slot(2), kLasting + "(Alice)");
    // Field 4 is the player whose hand the card leaves.
    EXPECT_EQ(s.Sent("PlaceLastingEffectAction", 4), (Cards{"Bob"})) << "placed from the opponent's hand";
    EXPECT_EQ(s.Hand(false), (Cards{kFiller}));
}

TEST(Blueburn, ARowWithoutASlotTakesNoPlacement) {
    HandScenario s(Factions::shadowcell, {"03-1-013", shadow.filler, shadow.filler},
                   {kLasting, kFiller, kFiller});
    s.Play("03-1-013");
    s.PickFromHand(kLasting);
    // The pick itself is accepted, but no placement follows: Blueburn ends and the guest keeps all
    // three cards.
    s.PickRow(3);  // the row buttons take any row 1 to 5
    ASSERT_TRUE(s.Ends());
    EXPECT_TRUE(s.Sent("PlaceLastingEffectAction", 2).empty());
    EXPECT_EQ(s.Hand(false), (Cards{kLasting, kFiller, kFiller}));
}

TEST(BlackShade, EmptySlotsOfRowsFourAndFiveGetADarkGlassEach) {
    HandScenario s(Factions::shadowcell, {"03-3-001", shadow.filler, shadow.filler});
    s.Play("03-3-001");
    ASSERT_TRUE(s.Ends());
    // One spawn is sent for each empty slot. The copies share one counter, and row 4 is filled
    // before row 5, so they get 00 and 01.
    EXPECT_EQ(s.Sent("SpawnFactionCardAction", 2), (Cards{"03-4-007", "03-4-007"}));
    EXPECT_EQ(s.Slot(4), "03-4-007-00(Alice)");
    EXPECT_EQ(s.Slot(5), "03-4-007-01(Alice)");
}

// The counterpart of the test above: a slot that is taken loses its card in this play but gets no
// new one.
TEST(BlackShade, TakenSlotsOfRowsFourAndFiveAreClearedAndNothingIsSpawned) {
    HandScenario s(Factions::shadowcell, {"03-3-001", shadow.filler, shadow.filler},
                   {kLasting, kOtherLasting, kFiller});
    s.GuestPlaces(kLasting, 4);
    s.GuestPlaces(kOtherLasting, 5);
    s.Play("03-3-001");
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Slot(4), "");
    EXPECT_EQ(s.Slot(5), "");
    // Field 3 is the removed card. The removals follow the rows, 4 and then 5.
    EXPECT_EQ(s.Sent("RemoveLECAction", 3), (Cards{kLasting, kOtherLasting}));
    EXPECT_TRUE(s.Sent("SpawnFactionCardAction", 2).empty());
}

TEST(Manipulator, ReplacesALastingEffectWithAFreshCopyOfThePlayersInAChosenRow) {
    HandScenario s(Factions::shadowcell, {"03-2-006", shadow.filler, shadow.filler},
                   {kLasting, kFiller, kFiller});
    // The same card object is asked twice, before and after the guest's placement, to show that
    // its answer follows the board and is not fixed when the card is made.
    FactionCard* manipulator = nullptr;
    s.match.With(s.host(), [&] { manipulator = s.host().factions().FindInHand("Alice", "03-2-006"); });
    ASSERT_TRUE(manipulator);
    EXPECT_FALSE(manipulator->CanPlayRightNow()) << "no slot holds a card";
    s.GuestPlaces(kLasting, 5);
    EXPECT_TRUE(manipulator->CanPlayRightNow());
    s.Play("03-2-006");
    EXPECT_EQ(s.Offered(), (Cards{"5"})) << "the rows whose slot holds a card";
    s.PickRow(5);
    // Row 5 is in the list again because the first pick has already removed its card. The copy may
    // go into that slot or any other free one.
    EXPECT_EQ(s.Offered(), (Cards{"1", "2", "4", "5"})) << "the copy's free slots";
    s.PickRow(1);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Slot(5), "");
    // The slot holds a new numbered copy owned by the host, not the guest's card moved over.
    EXPECT_EQ(s.Slot(1), kLasting + "-00(Alice)");
}

TEST(Manipulator, ARemovedBalanceScalesIsNotReplaced) {
    HandScenario s(Factions::shadowcell, {"03-2-006", shadow.filler, shadow.filler},
                   {kScales, kFiller, kFiller});
    s.GuestPlaces(kScales, 4);
    s.Play("03-2-006");
    // This is the only pick: the card ends after the removal, without asking for a row for a copy.
    s.PickRow(4);
    ASSERT_TRUE(s.Ends());
    EXPECT_EQ(s.Slot(4), "");
    // Neither a spawn nor a placement is sent, so the slot stays empty on both clients.
    EXPECT_TRUE(s.Sent("SpawnFactionCardAction", 2).empty());
    EXPECT_TRUE(s.Sent("PlaceLastingEffectAction", 2).empty());
}

}  // namespace
