#pragma once
// One headless client of a match for tests and benchmarks (the two-client fixture's client, run
// alone): build it from a MatchConfig, start it, run it until a named step or a condition, then
// inspect the board, the queues, the events raised and the strings sent. The loopback relay
// stands in for the match server: every string this client sends comes back to it as the server
// would relay it, and tests feed the opponent's strings.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/KyXAction.h"
#include "src/match/MatchTypes.h"
#include "tests/support/MatchClient.h"

class CommunityCard;

namespace kyx {
class Engine;
}

namespace kyx::test {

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
bool Reached(GameManager& game, CardManager& board, MatchStep step);

class MatchHarness {
  public:
    explicit MatchHarness(MatchConfig config = {});
    ~MatchHarness();
    MatchHarness(const MatchHarness&) = delete;
    MatchHarness& operator=(const MatchHarness&) = delete;

    // Creates the match objects; the first tick begins the start-of-match sequence.
    void Start();
    // Fixed ticks (frames interleaved as in a live client), each followed by a pump of the relay.
    void Tick(int ticks = 1);
    void RunTicks(int ticks);
    // False when maxTicks passed without reaching it.
    bool RunUntil(MatchStep step, int maxTicks = 5000);
    bool RunUntil(const std::function<bool()>& condition, int maxTicks = 5000);
    bool Reached(MatchStep step);

    const MatchConfig& config() const { return client_.config; }
    kyx::Engine& engine() { return *engine_; }
    MatchClient& client() { return client_; }
    TestHub& hub() { return client_.hub; }
    LoopbackRelay& relay() { return relay_; }
    EventLog& events() { return *events_; }
    GameManager& game() { return client_.game(); }
    CardManager& board() { return client_.board(); }
    FactionManager& factions() { return client_.factions(); }
    RoundEffectManager& roundEffects() { return client_.roundEffects(); }
    LocalTimerManager& timers() { return client_.timers(); }
    const std::vector<std::string>& SentStrings() const { return client_.hub.sent; }

    // The board as text (see BoardText.h).
    std::string BoardSnapshot();
    int ticks() const { return ticks_; }

    // The default dispatcher: own echoes complete their request; the stand-in turn-order
    // string sets the order. UseMoveDispatcher routes everything else through the real one.
    void Dispatch(const std::string& wire);
    void UseMoveDispatcher();

    // Laying out and playing cards by hand.
    ActionList& G();
    template <class A, class... Args>
    std::shared_ptr<A> Queue(Args&&... args) {
        auto action = std::make_shared<A>(std::forward<Args>(args)...);
        G().push_back(action);
        return action;
    }
    // The next deck card of the colour, drawn into row.
    CommunityCard* Deal(int row, CardColors color);
    CommunityCard* DealId(int row, const std::string& id);
    // The cards a consequence of the colour offers (rows 1..5, neither frozen nor protected).
    std::vector<CommunityCard*> Movable(CardColors color);
    // Ends a drag with the card lying at x, as the input manager's release does.
    void DropAt(CommunityCard* card, float x);
    float RowCentre(int row);
    std::vector<std::string> Row(int row);
    // Until the match list is empty.
    bool Settle(int limit = 2000);

  private:
    std::unique_ptr<kyx::Engine> engine_;
    MatchClient client_;
    std::unique_ptr<EventLog> events_;
    LoopbackRelay relay_;
    int ticks_ = 0;
    bool started_ = false;
};

// A harness in its first turn with the real dispatcher and no turn graph, for tests that queue
// the card steps themselves.
class CardBoard : public MatchHarness {
  public:
    // prepare runs before the match is built (to give the client hooks of the test's own).
    explicit CardBoard(MatchConfig config = Config("Alice", "Bob", true),
                       const std::function<void(MatchClient&)>& prepare = {});
    static MatchConfig Config(const std::string& local, const std::string& opponent, bool host);
    RecordingCardHooks& hooks;
};

}  // namespace kyx::test
