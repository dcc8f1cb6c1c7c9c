#pragma once
// One side of a replay: it holds that player's recorded steps per round and feeds them one at a
// time, each once the match has finished the previous step's actions and the turn clock has
// reached the step's recorded time (in a replay of a computer match at the latest 6 seconds after
// the previous step). The clock runs on the fixed tick, so it follows the replay speed.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "src/recording/ReplaySteps.h"

namespace kyx {

class MatchRecorderDummyPlayer : public Component {
  public:
    static constexpr int kTicksPerSecond = 50;
    static constexpr int kComputerStepSeconds = 5;

    bool onTurn = false;
    bool waitForEndOfRound = false;
    int currentRound = 0;
    int ticksLeft = kTicksPerSecond;
    int turnTime = 0;
    int aiTime = 0;
    int playerTurn = 1;
    std::string playerName;
    TypeOfMatch matchType = TypeOfMatch::casual;
    ReplaySteps::Rounds actions;

    // Carries one step out in the match (adds its action, shows its banner, ...).
    std::function<void(const RecordMatchAction&)> carryOut;
    // A step that cannot be fed: the replay stops with its error dialog.
    std::function<void(const std::string& why)> onError;

    void GetActions(ReplaySteps::Rounds rounds) { actions = std::move(rounds); }
    // On turn with a fresh clock.
    void OnNewRound();
    void FixedUpdate() override;
    // Feeds at most one step of the match's round; pendingEmpty: the previous step's actions ended.
    void CustomUpdate(int matchRound, bool pendingEmpty);
    // The current round's first two steps change places: entry 0 the old entry 1, entry 1 action.
    void SwapActions(RecordMatchAction action);

  private:
    void Fail(const std::string& why);
    bool Due(const RecordMatchAction& step) const;
};

}  // namespace kyx
