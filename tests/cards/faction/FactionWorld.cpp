/*
 * Builds a one-client match between Alice, the local player, and Bob, then empties the board and
 * the action queue so that each test starts from a known state. The hub, game, board and factions
 * members refer to objects reached through the harness, so the harness is declared first and built
 * before them. Decks are filled only on request, from lists that the test puts on the hub.
 */
#include "tests/cards/faction/FactionWorld.h"

#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"

namespace kyx::test {

CommunityCardValues Comm(const std::string& id, int value, CardColors color, StartingPosition home) {
    CommunityCardValues v;
    v.cardID = id;
    v.cardName = id;
    v.value = v.startingValue = value;
    v.cardColor = v.startingCardColor = color;
    v.startingPosition = home;
    return v;
}

namespace {

kyx::test::MatchConfig WorldConfig() {
    kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Bob", true);
    config.factionCards = TestFactionCards();
    return config;
}

}  // namespace

FactionWorld::FactionWorld()
    : harness(WorldConfig()),
      hub(harness.hub()),
      game(&harness.game()),
      board(&harness.board()),
      factions(&harness.factions()) {
    // Each test lays out its own board: the start's draws are taken off it.
    for (auto& row : board->cardsOnBoard) row.clear();
    board->commLeftCards.clear();
    board->commRightCards.clear();
    board->plateauCards.clear();
    board->afterlifeCards.clear();
    game->pendingActions.clear();
}

void FactionWorld::FillDecks() {
    factions->FillFactionDecks();
}

CommunityCard* FactionWorld::Place(const CommunityCardValues& values, int row) {
    CommunityCard* card = board->CreateCommunityCard(values, values.cardID, {});
    board->MoveCard(card, row);
    return card;
}

// Puts the card through the ordinary draw, so it gets its face and place as in a match. An
// identifier outside the catalogue gives null.
FactionCard* FactionWorld::GiveHand(const std::string& cardID, const std::string& player) {
    for (const FactionCardData& data : hub.factionCards)
        if (data.cardID == cardID) {
            FactionCard* card = factions->MakeCard(data);
            card->owner = player;
            factions->PoolOf(player).push_back(card);
            // The front is the top of the deck, so the draw takes this very card even when the
            // deck holds others.
            factions->DeckOf(player).insert(factions->DeckOf(player).begin(), card);
            factions->DrawFaction(player, player);
            return card;
        }
    return nullptr;
}

}  // namespace kyx::test
