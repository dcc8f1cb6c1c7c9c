#pragma once
// One headless client with the real dispatcher, the action families and the card scripts, whose
// every sent string comes straight back as the match server relays it; the opponent's strings are
// fed by the test. The board and the hands are set directly. For unit tests of the faction side;
// two-client scenarios use the shared two-client fixture.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "src/match/CommunityCardValues.h"
#include "src/match/FactionCardData.h"
#include "src/match/MatchHub.h"

class CardManager;
class CommunityCard;
class FactionCard;
class FactionManager;
class GameManager;

namespace faction_testing {

class WorldHub : public MatchHub {
  public:
    std::string localName = "Alice", opponentName = "Bob";
    std::vector<CommunityCardValues> communityCatalogue;
    std::vector<std::string> communityDeck;
    std::vector<FactionCardData> factionCards;
    std::vector<std::string> localDeck, opponentDeck;
    Factions localFaction = Factions::razorcorp;
    bool automated = false;
    ServerEchoes echoes;
    bool waitingForPlayer = false;
    std::vector<std::string> sent;
    std::deque<std::string> relay;

    const std::string& LocalPlayerName() const override { return localName; }
    const std::string& OpponentName() const override { return opponentName; }
    bool OpponentIsAI() const override { return false; }
    bool IsHost() const override { return true; }
    bool ReplayingRecord() const override { return false; }
    TypeOfMatch CurrentMatchType() const override { return TypeOfMatch::casual; }
    bool AutomatedTestMode() const override { return automated; }
    std::vector<CommunityCardValues>& CommunityCards() override { return communityCatalogue; }
    const std::vector<std::string>& CommunityDeck() const override { return communityDeck; }
    ServerEchoes& Echoes() override { return echoes; }
    bool IsWaitingForPlayer() const override { return waitingForPlayer; }
    void SendAction(const std::string& wire) override {
        sent.push_back(wire);
        relay.push_back(wire);
    }
    std::vector<const FactionCardData*> FactionCatalogue(Factions faction) const override;
    const std::vector<std::string>& LocalFactionDeck() const override { return localDeck; }
    const std::vector<std::string>& OpponentFactionDeck() const override { return opponentDeck; }
    Factions LocalDeckFaction() const override { return localFaction; }
};

// The test catalogue: each card class of the basic family once, and one class without a script.
std::vector<FactionCardData> TestFactionCards();
// A community card record.
CommunityCardValues Comm(const std::string& id, int value, CardColors color,
                         StartingPosition home = StartingPosition::recruits);

class FactionWorld {
  public:
    FactionWorld();
    ~FactionWorld();

    WorldHub hub;
    GameManager* game = nullptr;
    CardManager* board = nullptr;
    FactionManager* factions = nullptr;

    // Builds the decks from the hub's identifier lists (the start of a match does this).
    void FillDecks();
    // Round 1, the local player on turn, nothing queued.
    void BeginLocalTurn();
    // A community card with that record in row (7: the staging area).
    CommunityCard* Place(const CommunityCardValues& values, int row);
    // A card of the test catalogue straight into a hand.
    FactionCard* GiveHand(const std::string& cardID, const std::string& player);
    // One fixed tick, then every relayed string is dispatched.
    void Tick();
    void RunTicks(int ticks);
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 3000);
    // A string of the opponent, as the server relays it.
    void FeedOpponent(const std::string& wire);
    // The board as "r0: id id | r1: ... | afterlife: ...".
    std::string Rows() const;

  private:
    std::unique_ptr<kyx::Engine> engine_;
};

}  // namespace faction_testing
