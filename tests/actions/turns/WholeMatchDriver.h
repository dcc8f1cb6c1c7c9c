#pragma once
// Two headless clients playing a whole match with the authored turn graphs, the real action
// families and a scripted player on each side: whenever a drag waits on the client whose turn it
// is, the first offered card goes to the row of its starting position, and a movement takes the
// first card that can still move towards the player's side all the way. Used by the whole-match
// tests and the benchmark.

#include <memory>
#include <string>
#include <vector>

#include "tests/actions/turns/RecordingTurnHooks.h"
#include "tests/match/support/MatchPair.h"

class TurnGraph;
struct TurnGraphServices;

namespace turns_testing {

// Default catalogue card n (value n), copy c.
std::string Id(int n, int copy = 0);
// The host's leader card (16) and the guest's (1) on top, then every other card in order.
std::vector<std::string> HostLeadsDeck();
// Every card worth 5 but the leader cards, none moving others or granting draws: each turn puts
// one card on the side on turn, so eight rounds end level.
match_testing::MatchConfig LevelMatch();

class WholeMatchDriver {
  public:
    struct Side {
        RecordingTurnHooks hooks;
        std::unique_ptr<TurnGraph> turn, gameEnd;
    };

    explicit WholeMatchDriver(match_testing::MatchConfig config);
    ~WholeMatchDriver();

    // The host's click picks itself as the first player unless clickTurnOrder is false (the pick
    // then times out).
    bool clickTurnOrder = true;
    // Runs until both clients have finished; false when maxTicks pass first.
    bool PlayUntilFinished(int maxTicks = 200000);
    bool Finished();

    match_testing::MatchPair& pair() { return *pair_; }
    Side& host() { return host_; }
    Side& guest() { return guest_; }

  private:
    void Play(match_testing::MatchPair::Client& client);

    std::unique_ptr<TurnGraphServices> saved_;
    Side host_, guest_;
    std::unique_ptr<match_testing::MatchPair> pair_;
    bool picked_ = false;
};

}  // namespace turns_testing
