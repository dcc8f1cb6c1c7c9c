#pragma once
// Two headless clients of one match against one loopback relay, in one engine: the host and the
// guest tick in turn, each with its own hub, hooks and match objects active while it runs. Every
// string a client sends is relayed to both, as the match server does, and delivered to each right
// after its own tick. Tests give the dispatcher (the real one, or their own).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/MatchSteps.h"
#include "tests/match/support/MatchHarness.h"

namespace kyx {
class GameObject;
}

namespace match_testing {

class MatchPair {
  public:
    struct Client {
        explicit Client(const MatchConfig& config) : config(config), hub(config) {}
        MatchConfig config;
        TestHub hub;
        MatchHooks hooks;
        std::unique_ptr<MatchSteps> steps;
        kyx::GameObject* eventsObject = nullptr;
        kyx::GameObject* matchObject = nullptr;
        GameManager* game = nullptr;
        CardManager* board = nullptr;
        FactionManager* factions = nullptr;
        RoundEffectManager* roundEffects = nullptr;
        LocalTimerManager* timers = nullptr;
        InGameEvents* events = nullptr;
        std::deque<std::string> inbox;
        std::vector<std::string> delivered;
        // Runs whenever this client becomes the active one (install per-client hooks here).
        std::function<void()> onActivate;
    };

    // The guest plays with the same deck, catalogue and seed, names swapped.
    explicit MatchPair(MatchConfig hostConfig);
    ~MatchPair();
    MatchPair(const MatchPair&) = delete;
    MatchPair& operator=(const MatchPair&) = delete;

    // Called with the receiving client active for every relayed string.
    std::function<void(const std::string&)> dispatcher;
    // Builds a client's start-of-match steps (default: none, leaving them to the test).
    std::function<std::unique_ptr<MatchSteps>(Client&)> makeSteps;

    void Start();
    // One fixed tick of the host, then of the guest, each followed by its deliveries.
    void Tick();
    bool RunUntil(const std::function<bool()>& condition, int maxTicks);
    int ticks() const { return ticks_; }

    Client& host() { return *host_; }
    Client& guest() { return *guest_; }
    // Makes client the active one (its objects, singletons, hub and hooks).
    void Activate(Client& client);
    // Runs f with client active, then restores the previously active one.
    void With(Client& client, const std::function<void()>& f);
    Client* active() const { return active_; }

    // Both clients' boards as text (see MatchHarness::BoardSnapshot), from each one's view.
    std::string BoardSnapshot(Client& client);

  private:
    void Create(Client& client);
    void Deliver(Client& client);

    std::unique_ptr<kyx::Engine> engine_;
    std::unique_ptr<Client> host_, guest_;
    Client* active_ = nullptr;
    bool started_ = false;
    int ticks_ = 0;
};

}  // namespace match_testing
