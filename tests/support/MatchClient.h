#pragma once
// One headless client of a match: its hub, its recording hooks, and its match objects built by
// the match context. The single-client harness runs one; the two-client fixture runs two in one
// engine, each made current in turn.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/FactionCardData.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchTypes.h"
#include "tests/support/RecordingHooks.h"

class ActionRecording;
class BoardActionHooks;
namespace kyx {
class GameObject;
}
class CardManager;
class FactionManager;
class GameManager;
class LocalTimerManager;
class MatchContext;
class MatchSteps;
class MoveDispatcherHooks;
class RoundEffectManager;

namespace kyx::test {

enum class OpponentKind { Human, Computer };

// Which start-of-match steps a client runs.
enum class MatchStepsKind {
    StandIn,  // the harness's stand-ins: draws, turn-order pick and its request, no ready exchange
    Turn,     // the turn family's real steps (as the client runs them)
    None,     // none: the test queues what it needs
};

struct MatchConfig {
    // Empty: DefaultCatalogue().
    std::vector<CommunityCardValues> catalogue;
    // Identifiers top first. Empty: every catalogue card once per copy, shuffled with the seed.
    std::vector<std::string> communityDeck;
    uint64_t seed = 1;
    bool host = true;
    OpponentKind opponent = OpponentKind::Human;
    std::string localName = "Alice";
    std::string opponentName = "Bob";  // "Machine" against the computer
    TypeOfMatch matchType = TypeOfMatch::casual;
    int lessonNumber = -1;  // a lesson of the loaded lesson data (against the computer only)
    bool replay = false;
    bool automatedTestMode = false;
    int initialCommunityCardsToDraw = 3;
    MatchStepsKind steps = MatchStepsKind::StandIn;
    // The authored turn graphs of assets/data/turngraphs; off runs without graphs.
    bool turnGraphs = false;
    // The computer's profile file; empty: the built-in profile.
    std::string computerProfileFile;
    // Stand-in steps: the local player's turn-order choice when it wins the leader draw (true lets
    // the opponent start), and whether the opponent answers at once when it won the draw (false
    // leaves feeding its choice to the test).
    bool localPicksInverse = false;
    bool opponentAnswersTurnOrder = true;
    // The faction-card catalogue (every faction) and both players' faction decks, top first.
    std::vector<FactionCardData> factionCards;
    std::vector<std::string> localFactionDeck, opponentFactionDeck;
    Factions localFaction = Factions::razorcorp, opponentFaction = Factions::razorcorp;
};

// The hub of a test client.
class TestHub : public MatchHub {
  public:
    explicit TestHub(const MatchConfig& config);
    const std::string& LocalPlayerName() const override { return localName; }
    const std::string& OpponentName() const override { return opponentName; }
    bool OpponentIsAI() const override { return opponentIsAI; }
    bool IsHost() const override { return host; }
    bool ReplayingRecord() const override { return replay; }
    TypeOfMatch CurrentMatchType() const override { return matchType; }
    int LessonNumber() const override { return lessonNumber; }
    bool AutomatedTestMode() const override { return automatedTestMode; }
    int LocalPlayerLevel() const override { return localLevel; }
    std::vector<CommunityCardValues>& CommunityCards() override { return catalogue; }
    const std::vector<std::string>& CommunityDeck() const override { return communityDeck; }
    ServerEchoes& Echoes() override { return echoes; }
    bool IsWaitingForPlayer() const override { return waitingForPlayer; }
    void SetWaitingForPlayer(bool waiting) override { waitingForPlayer = waiting; }
    void SendAction(const std::string& wire) override;
    std::vector<const FactionCardData*> FactionCatalogue(Factions faction) const override;
    const std::vector<std::string>& LocalFactionDeck() const override { return localFactionDeck; }
    const std::vector<std::string>& OpponentFactionDeck() const override { return opponentFactionDeck; }
    Factions LocalDeckFaction() const override { return localFaction; }

    std::string localName, opponentName;
    bool opponentIsAI = false, host = true, replay = false, automatedTestMode = false;
    int localLevel = 0;
    TypeOfMatch matchType = TypeOfMatch::casual;
    int lessonNumber = -1;
    std::vector<CommunityCardValues> catalogue;
    std::vector<std::string> communityDeck;
    ServerEchoes echoes;
    bool waitingForPlayer = false;
    std::vector<FactionCardData> factionCards;
    std::vector<std::string> localFactionDeck, opponentFactionDeck;
    Factions localFaction = Factions::razorcorp;
    std::vector<std::string> sent;  // every "send action" string, in order
    std::function<void(const std::string&)> onSend;
};

// How the scripted player answers an open interruption menu.
enum class InterruptionAnswer { PlayFirst, Skip, TimeOut };

class MatchClient {
  public:
    explicit MatchClient(const MatchConfig& config);
    ~MatchClient();
    MatchClient(const MatchClient&) = delete;
    MatchClient& operator=(const MatchClient&) = delete;

    // Builds the match objects in the active scene through the match context. steps: the
    // stand-ins when the config asks for them (ignored otherwise).
    void Build(std::unique_ptr<MatchSteps> standInSteps, bool ownEvents);
    void Build(bool ownEvents = true);
    // A match recorder for this client's seams; set before Build.
    ActionRecording* recorder = nullptr;
    bool built() const { return context != nullptr; }
    // Makes this client current: its seams and managers (its objects are the ones that tick).
    void Activate();
    // Whether this client's objects tick (the other client of a pair rests meanwhile).
    void SetRunning(bool running);

    GameManager& game();
    CardManager& board();
    FactionManager& factions();
    RoundEffectManager& roundEffects();
    LocalTimerManager& timers();
    // The "Match" object: cards and faction cards of this client go under it.
    kyx::GameObject& matchObject();
    const std::string& name() const { return installedHub->LocalPlayerName(); }
    // Nothing relayed to it waits for delivery, none of its strings waits for its echo, and its
    // match list holds only steps waiting for a player: every move it knows of is applied.
    bool AtRest();

    MatchConfig config;
    InterruptionAnswer interruptionAnswer = InterruptionAnswer::PlayFirst;
    TestHub hub;
    MatchHooks matchHooks;
    RecordingCardHooks cardHooks;
    RecordingTurnHooks turnHooks;
    RecordingFactionHooks factionHooks;
    // The hub, match and turn hooks the match is built with (a test may give its own), and the
    // dispatcher's and board actions' (none by default).
    MatchHub* installedHub = &hub;
    MatchHooks* installedMatchHooks = &matchHooks;
    TurnActionHooks* installedTurnHooks = &turnHooks;
    MoveDispatcherHooks* dispatcherHooks = nullptr;
    BoardActionHooks* boardActionHooks = nullptr;
    MatchContext* context = nullptr;
    // Strings relayed to this client, waiting for delivery, and those delivered, in order.
    std::deque<std::string> inbox;
    std::vector<std::string> delivered;
};

}  // namespace kyx::test
