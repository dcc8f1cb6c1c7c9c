#pragma once
// The single-client card board with the faction side set up: the test faction catalogue, cards
// straight into a hand, community cards into rows. For unit tests of the faction side; scenarios
// between two clients use CardScenario.

#include <functional>
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/FactionCardData.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/TestCards.h"

class CardManager;
class CommunityCard;
class FactionCard;
class FactionManager;
class GameManager;

namespace kyx::test {

// A community card record.
CommunityCardValues Comm(const std::string& id, int value, CardColors color,
                         StartingPosition home = StartingPosition::recruits);

class FactionWorld {
  public:
    FactionWorld();

    kyx::test::CardBoard harness;
    kyx::test::TestHub& hub;
    GameManager* game;
    CardManager* board;
    FactionManager* factions;

    // Builds the decks from the hub's identifier lists (the start of a match does this).
    void FillDecks();
    // A community card with that record in row (7: the staging area).
    CommunityCard* Place(const CommunityCardValues& values, int row);
    // A card of the test catalogue straight into a hand, through its owner's deck.
    FactionCard* GiveHand(const std::string& cardID, const std::string& player);
    // One fixed tick, then every relayed string is dispatched.
    void Tick() { harness.Tick(); }
    void RunTicks(int ticks) { harness.RunTicks(ticks); }
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 3000) {
        return harness.RunUntil(condition, maxTicks);
    }
    // A string of the opponent, as the server relays it.
    void FeedOpponent(const std::string& wire) { harness.relay().FeedOpponent(wire); }
};

}  // namespace kyx::test
