// The faction manager's decks, draws, hand layout, discards and lookups, and the script registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/account/Matchmaking.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/support/LogCapture.h"
#include "tests/cards/faction/FactionWorld.h"

using kyx::LogLevel;
using kyx::test::FactionWorld;
using kyx::test::LogCapture;

namespace {

// Decks are compared by identifier because the manager makes its own card objects from the
// catalogue.
std::vector<std::string> Ids(const std::vector<FactionCard*>& cards) {
    std::vector<std::string> ids;
    for (FactionCard* card : cards) ids.push_back(card->cardID);
    return ids;
}

TEST(FactionDecks, EachDeckIsReadFromItsFactionsCatalogueInOrder) {
    FactionWorld world;
    LogCapture logs;
    world.hub.localFaction = Factions::razorcorp;
    // 01-1-017 is not a razorcorp card; 02-1-404 is in no catalogue.
    world.hub.localFactionDeck = {"02-1-019", "01-1-017", "02-1-404", "02-1-011"};
    // Prefix 07 is read as faction 4 (none of its cards here), 00 as faction 1, "xx" names none.
    world.hub.opponentFactionDeck = {"03-1-027", "00-1-017", "xx-1-017", "07-1-017", "01-1-017"};
    // The deck lists and the local faction are read from the hub during this call, so they have to
    // be set before it.
    world.FillDecks();
    // Identifiers that are not accepted are skipped without leaving a gap, and the order of the
    // list is kept.
    EXPECT_EQ(Ids(world.factions->P1FactionDeck), (std::vector<std::string>{"02-1-019", "02-1-011"}));
    // The opponent's deck is not bound to one faction: each identifier is looked up under its own
    // prefix, so 03 and 01 cards stand side by side. 00-1-017 is searched among the cards of
    // faction 1 but matches none, since it is not the same identifier as 01-1-017.
    EXPECT_EQ(Ids(world.factions->P2FactionDeck), (std::vector<std::string>{"03-1-027", "01-1-017"}));
    EXPECT_EQ(logs.CountContaining("xx-1-017 has no faction number"), 1u);
    for (FactionCard* card : world.factions->P1FactionDeck) EXPECT_EQ(card->owner, "Alice");
    for (FactionCard* card : world.factions->P2FactionDeck) EXPECT_EQ(card->owner, "Bob");
    // The skipped identifiers leave nothing in the card pools either: two cards for each player,
    // as in the decks.
    EXPECT_EQ(world.factions->p1factioncards.size(), 2u);
    EXPECT_EQ(world.factions->p2factioncards.size(), 2u);
}

TEST(FactionDecks, DrawingTakesTheTopCardFaceUpForTheLocalHandAndNothingFromAnEmptyDeck) {
    FactionWorld world;
    LogCapture logs;
    world.hub.localFactionDeck = {"02-1-019", "02-1-011"};
    world.hub.opponentFactionDeck = {"02-1-016"};
    world.FillDecks();
    FactionCard* mine = world.factions->DrawFaction("Alice", "Alice");
    FactionCard* theirs = world.factions->DrawFaction("Bob", "Bob");
    // Both draws must have given a card before they are dereferenced below.
    ASSERT_TRUE(mine && theirs);
    // The first identifier of the list is the top of the deck.
    EXPECT_EQ(mine->cardID, "02-1-019");
    EXPECT_EQ(mine->displayFace, DisplayFace::front);
    // The face depends on whose hand the card enters, so the opponent's card stays hidden on this
    // client.
    EXPECT_EQ(theirs->displayFace, DisplayFace::back);
    EXPECT_FALSE(mine->isInDeck);
    EXPECT_EQ(mine->displayRotation, DisplayRotation::hand);
    // Bob's only card is already drawn. A further draw returns null, logs the empty deck once and
    // leaves his hand at one card.
    EXPECT_EQ(world.factions->DrawFaction("Bob", "Bob"), nullptr);
    EXPECT_EQ(world.factions->P2Hand.size(), 1u);
    EXPECT_EQ(logs.CountContaining("faction deck of Bob is empty"), 1u);
}

TEST(FactionHands, TheLayoutSpacesTiltsAndArchesTheHand) {
    FactionWorld world;
    const kyx::Vector3 anchor = world.factions->hand1Position;
    world.factions->AlignHands();  // two empty hands lay out nothing
    // GiveHand draws the card, and the hand is laid out again as part of that, so the test needs
    // no AlignHands call of its own from here on.
    for (int i = 0; i < 5; ++i) world.GiveHand("02-1-019", "Alice");
    for (int i = 0; i < 5; ++i) world.GiveHand("02-1-019", "Bob");
    // The arch rises 0.7 for each place away from the nearer end: the middle one of five cards is
    // two places in, so it lies 1.4 above the anchor.
    const float heights[] = {0, 0.7f, 1.4f, 0.7f, 0};
    // The tilt starts at 20 and falls by 7 for each card, so the fifth has 20 - 4 * 7 = -8. The
    // opponent's hand uses the same values with the sign turned.
    const float tilts[] = {20, 13, 6, -1, -8};
    for (int i = 0; i < 5; ++i) {
        FactionCard* card = world.factions->P1Hand[static_cast<size_t>(i)];
        // Five cards at a spacing of 3 span 12, so the first lies 6 to the left of the anchor and
        // the third exactly on it.
        EXPECT_FLOAT_EQ(card->position.x, anchor.x - 6 + 3.f * static_cast<float>(i));
        EXPECT_NEAR(card->position.y, anchor.y + heights[i], 1e-4);
        EXPECT_FLOAT_EQ(card->angleOnHand, tilts[i]);
        EXPECT_FLOAT_EQ(world.factions->P2Hand[static_cast<size_t>(i)]->angleOnHand, -tilts[i]);
    }
    // One card lies on the anchor; ten keep the 3-unit minimum spacing.
    world.factions->P1Hand.clear();
    // The hand was emptied just before, so this draw lays out a hand of one: no span to either
    // side, and the tilt of a first card.
    FactionCard* only = world.GiveHand("02-1-019", "Alice");
    EXPECT_FLOAT_EQ(only->position.x, anchor.x);
    EXPECT_FLOAT_EQ(only->angleOnHand, 20);
    for (int i = 0; i < 9; ++i) world.GiveHand("02-1-019", "Alice");
    EXPECT_FLOAT_EQ(world.factions->P1Hand[1]->position.x - world.factions->P1Hand[0]->position.x, 3);
}

TEST(FactionDiscards, CopiesEnterNoDiscardAndLookupsFindTheLastCardAdded) {
    FactionWorld world;
    FactionCard* first = world.GiveHand("02-1-019", "Alice");
    FactionCard* second = world.GiveHand("02-1-019", "Alice");
    FactionCard* copy = world.GiveHand("02-1-011", "Alice");
    // GiveHand makes an ordinary card, so the mark of a spawned copy is set by hand.
    copy->isCopy = true;
    world.factions->AddToDiscard(copy, "Alice");
    world.factions->AddToDiscard(first, "Alice");
    world.factions->KillCard(second);  // into its owner's discard
    // The copy was discarded first and is still missing, while the two ordinary cards lie in the
    // order in which they were added.
    EXPECT_EQ(world.factions->p1Discard, (std::vector<FactionCard*>{first, second}));
    // Both cards share one identifier, and the later one is returned. It is found although it has
    // already left the hand, so the lookup is not limited to cards in hand.
    EXPECT_EQ(world.factions->GetFactionCardByID("Alice", "02-1-019"), second);
    LogCapture logs;
    // The lookup stays within the cards of the named player. A miss gives null and an error in the
    // log, so callers have to check the result.
    EXPECT_EQ(world.factions->GetFactionCardByID("Bob", "02-1-019"), nullptr);
    EXPECT_TRUE(logs.Has("Card not found: 02-1-019 in owner: Bob", LogLevel::Error));
}

// A local card discarded on the opponent's turn stops the bubble clock on the other client too.
TEST(FactionDiscards, ALocalCardDiscardedOnTheOpponentsTurnSendsTheBubbleStop) {
    struct Case {
        int turn;
        const char* discardOwner;
        bool sent;
    };
    // The first case meets both conditions, a local card and turn 2, which is the opponent's. The
    // other two each change one of them, and either change must stop the message.
    for (const Case& c : {Case{2, "Alice", true}, Case{1, "Alice", false}, Case{2, "Bob", false}}) {
        SCOPED_TRACE(std::to_string(c.turn) + " " + c.discardOwner);
        FactionWorld world;
        FactionCard* card = world.GiveHand("02-1-019", c.discardOwner);
        card->currentOwner = c.discardOwner;
        world.game->turn = c.turn;
        // Building the world may already have sent strings, so only those after this count are
        // searched.
        const size_t before = world.harness.SentStrings().size();
        world.factions->AddToDiscard(card, c.discardOwner);
        world.RunTicks(2);
        const auto& sent = world.harness.SentStrings();
        // The message is recognised by its data, the card and the discard's player joined by a
        // comma, for example 02-1-019,Alice.
        const std::string data = std::string("02-1-019,") + c.discardOwner;
        const bool found =
            std::any_of(sent.begin() + static_cast<long>(before), sent.end(),
                        [&](const std::string& s) { return s.find(data) != std::string::npos; });
        EXPECT_EQ(found, c.sent);
    }
}

TEST(FactionScripts, AClassWithoutAScriptGivesAPlainCardThatCannotBePlayedReportedOnce) {
    FactionWorld world;
    LogCapture logs;
    FactionCard* a = world.GiveHand("02-1-050", "Alice");
    FactionCard* b = world.GiveHand("02-1-050", "Alice");
    FactionCard* scripted = world.GiveHand("02-1-016", "Alice");
    EXPECT_FALSE(a->hasScript);
    EXPECT_FALSE(a->CanPlayRightNow());
    EXPECT_FALSE(b->CanPlayRightNow());
    EXPECT_TRUE(scripted->CanPlayRightNow());
    // The bound is at most one and not exactly one: the report comes once per run of the program,
    // so an earlier test in the same process may already have used it up.
    EXPECT_LE(logs.CountContaining("NotScriptedYet has no script"), 1u);  // once per run
    // The subtitle joins the faction, the rarity and a fixed ending.
    EXPECT_EQ(scripted->Subtitle(), "Razorcorp Action Faction Card");
}

}  // namespace

namespace {

TEST(FactionRedraw, MarkedCardsGoBackFromIndexFourAndTheOtherClientRepeatsTheOrder) {
    FactionWorld world;
    world.hub.localFactionDeck = {"02-1-019", "02-1-011", "02-1-015", "02-1-016",
                                  "02-1-019", "02-1-011", "02-1-015"};
    world.FillDecks();
    // A copy, because the redraw reorders the deck in place. The checks below compare pointers,
    // since three identifiers occur twice here: cards 0 and 4 are both 02-1-019.
    std::vector<FactionCard*> before = world.factions->P1FactionDeck;
    // Each flag marks one of the top three cards for redrawing. The returned text lists the index
    // at which each of them goes back, in order, here 0-k-2.
    const std::string places = world.factions->RedrawLocalDeck({false, true, false});
    const auto& deck = world.factions->P1FactionDeck;
    EXPECT_EQ(deck[0], before[0]);
    EXPECT_EQ(deck[1], before[3]) << "the redrawn slot is filled by the next card";
    EXPECT_EQ(deck[2], before[2]);
    int k = -1;
    ASSERT_EQ(std::sscanf(places.c_str(), "0-%d-2", &k), 1) << places;
    EXPECT_GE(k, 4);
    // The cards go back one after another. With k = 4 the marked card first lands at index 4, then
    // kept card 2 goes in at index 2 and pushes it to 5.
    EXPECT_EQ(deck[static_cast<size_t>(k) + 1], before[1]) << "kept card 2 went back in front of it";
    // The same places on the other client's copy give the same order.
    std::vector<std::string> copy = Ids(before);
    // The other client needs no more than the list of identifiers and the places to rebuild the
    // order; no random choice is repeated there.
    ASSERT_TRUE(kyx::Matchmaking::ApplyOpponentRedraw(copy, places));
    EXPECT_EQ(copy, Ids(deck));
    EXPECT_EQ(world.factions->RedrawLocalDeck({false, false, false}), "0-1-2");
}

}  // namespace
