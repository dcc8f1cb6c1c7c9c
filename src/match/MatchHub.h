#pragma once
// What the match reads and writes of the player-data hub: the two players' names, the card
// catalogue, the community deck of this match, the current match's kind and the waiting flags.
// The hub implements this; tests give their own. Kept narrow so the match does not depend on the
// whole account layer.

#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/FactionCardData.h"
#include "src/match/MatchTypes.h"
#include "src/match/ServerEchoes.h"

class MatchHub {
  public:
    virtual ~MatchHub() = default;

    virtual const std::string& LocalPlayerName() const = 0;
    virtual const std::string& OpponentName() const = 0;
    virtual bool OpponentIsAI() const = 0;
    virtual bool IsHost() const = 0;
    // A replay of a recorded match.
    virtual bool ReplayingRecord() const = 0;
    virtual TypeOfMatch CurrentMatchType() const = 0;
    // The lesson chosen for this match; -1 for none. It counts only against the computer.
    virtual int LessonNumber() const { return -1; }
    // The local player's level; the computer opponent plays looser against low levels.
    virtual int LocalPlayerLevel() const { return 0; }
    // The automated test mode picks the first player at random.
    virtual bool AutomatedTestMode() const { return false; }

    // The catalogue of community cards; each match card receives a copy of its entry.
    virtual std::vector<CommunityCardValues>& CommunityCards() = 0;
    // The identifiers of this match's community deck, top first, copy digit included.
    virtual const std::vector<std::string>& CommunityDeck() const = 0;

    // The faction-card catalogue of one faction, in catalogue order.
    virtual std::vector<const FactionCardData*> FactionCatalogue(Factions) const { return {}; }
    // The two players' faction decks as identifiers, top first, as the host shuffled them.
    virtual const std::vector<std::string>& LocalFactionDeck() const { return NoIds(); }
    virtual const std::vector<std::string>& OpponentFactionDeck() const { return NoIds(); }
    // The faction whose catalogue the local deck is read from: the chosen deck's, or a lesson's.
    virtual Factions LocalDeckFaction() const { return Factions::alphaguard; }
    // Opens and closes the score entry of a faction play (local and opponent's row sums).
    virtual void SetRoundFactionCard(const std::string& /*cardID*/, int /*score1*/, int /*score2*/) {}
    virtual void SetFactionCardScore(int /*score1*/, int /*score2*/) {}

    // Own strings sent and not yet echoed; the waiting-for-server flag is "any outstanding".
    virtual ServerEchoes& Echoes() = 0;
    bool IsWaitingForServer() { return Echoes().Any(); }
    virtual bool IsWaitingForPlayer() const = 0;
    virtual void SetWaitingForPlayer(bool /*waiting*/) {}

    // Hands a move string to the server link ("send action").
    virtual void SendAction(const std::string& wire) = 0;

    // The hub of the running client; set by the hub (or a test) when it is created.
    static MatchHub* Get() { return current_; }
    static void Set(MatchHub* hub) { current_ = hub; }

  private:
    static const std::vector<std::string>& NoIds() {
        static const std::vector<std::string> none;
        return none;
    }
    static inline MatchHub* current_ = nullptr;
};

// The running hub's answers for code that may run without one: empty names, false.
inline const std::string& HubLocalName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    return hub ? hub->LocalPlayerName() : none;
}
inline const std::string& HubOpponentName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    return hub ? hub->OpponentName() : none;
}
inline bool HubReplaying() {
    MatchHub* hub = MatchHub::Get();
    return hub && hub->ReplayingRecord();
}
inline bool HubOpponentIsAI() {
    MatchHub* hub = MatchHub::Get();
    return hub && hub->OpponentIsAI();
}

// Side of a player by name: the local player's name is side 1, any other name side 2.
inline int SideOfPlayer(const std::string& name) {
    MatchHub* hub = MatchHub::Get();
    return hub && name == hub->LocalPlayerName() ? 1 : 2;
}
