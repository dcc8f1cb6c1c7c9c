#pragma once
// A headless match for tests and benchmarks: build it from a MatchConfig, start it, run it until
// a named step or a condition, then inspect the board, the queues, the events raised and the
// strings sent. The loopback relay stands in for the match server: every string this client
// sends comes back to it as the server would relay it, and tests feed the opponent's strings.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/CommunityCardValues.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchTypes.h"

namespace kyx {
class Engine;
}
class CardManager;
class FactionManager;
class GameManager;
class InGameEvents;
class LocalTimerManager;
class MatchSteps;
class RoundEffectManager;

namespace match_testing {

enum class OpponentKind { Human, Computer };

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
    bool replay = false;
    bool automatedTestMode = false;
    int initialCommunityCardsToDraw = 3;
    // The local player's turn-order choice when it wins the leader draw: true lets the opponent
    // start.
    bool localPicksInverse = false;
    // When the opponent won the leader draw, the harness answers for it at once and lets it
    // start; false leaves feeding its choice to the test.
    bool opponentAnswersTurnOrder = true;
    // The stand-in start-of-match steps (draws, turn-order pick and its request); off leaves the
    // steps to the test.
    bool standInSteps = true;
};

// Sixteen cards, two of each colour, values 1 to 16, two copies each.
std::vector<CommunityCardValues> DefaultCatalogue();
// Every catalogue card once per copy (copy digit appended), shuffled by seed.
std::vector<std::string> BuildCommunityDeck(const std::vector<CommunityCardValues>& catalogue, uint64_t seed);

// The hub of the test client.
class TestHub : public MatchHub {
  public:
    explicit TestHub(const MatchConfig& config);
    const std::string& LocalPlayerName() const override { return localName; }
    const std::string& OpponentName() const override { return opponentName; }
    bool OpponentIsAI() const override { return opponentIsAI; }
    bool IsHost() const override { return host; }
    bool ReplayingRecord() const override { return replay; }
    TypeOfMatch CurrentMatchType() const override { return matchType; }
    bool AutomatedTestMode() const override { return automatedTestMode; }
    std::vector<CommunityCardValues>& CommunityCards() override { return catalogue; }
    const std::vector<std::string>& CommunityDeck() const override { return communityDeck; }
    ServerEchoes& Echoes() override { return echoes; }
    bool IsWaitingForPlayer() const override { return waitingForPlayer; }
    void SetWaitingForPlayer(bool waiting) override { waitingForPlayer = waiting; }
    void SendAction(const std::string& wire) override;

    std::string localName, opponentName;
    bool opponentIsAI = false, host = true, replay = false, automatedTestMode = false;
    TypeOfMatch matchType = TypeOfMatch::casual;
    std::vector<CommunityCardValues> catalogue;
    std::vector<std::string> communityDeck;
    ServerEchoes echoes;
    bool waitingForPlayer = false;
    std::vector<std::string> sent;  // every "send action" string, in order
    std::function<void(const std::string&)> onSend;
};

// Echoes own strings back and carries the opponent's, one delivery per pump, in order.
class LoopbackRelay {
  public:
    // Receives every relayed string ("Opponent sent action"): the dispatcher of the client.
    std::function<void(const std::string&)> dispatcher;

    void Send(const std::string& wire) { inbox_.push_back(wire); }
    void FeedOpponent(const std::string& wire) { inbox_.push_back(wire); }
    // Holds own strings back (a server that does not answer) while true.
    bool paused = false;
    // Delivers everything queued; returns how many strings were delivered.
    size_t Pump();
    size_t Queued() const { return inbox_.size(); }
    std::vector<std::string> delivered;

  private:
    std::deque<std::string> inbox_;
};

// Every match event raised, as a line such as "KillCommCard local=1 card=05-1-0010".
class EventLog {
  public:
    EventLog();
    ~EventLog();
    std::vector<std::string> lines;
    size_t Count(const std::string& prefix) const;

  private:
    std::vector<std::function<void()>> unsubscribe_;
};

enum class MatchStep {
    DeckFilled,     // the community deck holds its cards
    LeaderDecided,  // the leader draw has a winner
    InitialDraws,   // the neutral row holds the initial draws
    FirstTurn,      // round 1 has begun
    Finished,       // FinishGame has run
};
const char* StepName(MatchStep step);

class MatchHarness {
  public:
    explicit MatchHarness(MatchConfig config = {});
    ~MatchHarness();
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    // Creates the match scene objects; the first tick begins the start-of-match sequence.
    void Start();
    // One fixed tick (frames interleaved as in a live client), then the relay is pumped.
    void Tick();
    void RunTicks(int ticks);
    // False when maxTicks passed without reaching it.
    bool RunUntil(MatchStep step, int maxTicks = 5000);
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 5000);
    bool Reached(MatchStep step) const;

    const MatchConfig& config() const { return config_; }
    kyx::Engine& engine() { return *engine_; }
    TestHub& hub() { return *hub_; }
    LoopbackRelay& relay() { return relay_; }
    EventLog& events() { return *events_; }
    GameManager& game();
    CardManager& board();
    FactionManager& factions();
    RoundEffectManager& roundEffects();
    LocalTimerManager& timers();
    const std::vector<std::string>& SentStrings() const { return hub_->sent; }

    // The board as text, row by row: "0: id id | 1: ... | 7: ... | deck: n | afterlife: ids".
    std::string BoardSnapshot();
    int ticks() const { return ticks_; }

    // The default dispatcher: own echoes complete their request; the stand-in turn-order
    // string sets the order on both clients.
    void Dispatch(const std::string& wire);

  private:
    MatchConfig config_;
    std::unique_ptr<kyx::Engine> engine_;
    std::unique_ptr<TestHub> hub_;
    std::unique_ptr<MatchSteps> steps_;
    std::unique_ptr<EventLog> events_;
    LoopbackRelay relay_;
    MatchHooks hooks_;
    int ticks_ = 0;
    bool started_ = false;
};

}  // namespace match_testing
