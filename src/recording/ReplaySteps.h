#pragma once
// The replay's bookkeeping that needs no running match: a record's steps split per player and
// round with the order check, the four replay speeds and their label, and the verdict on a jump
// to a round. Round numbers and the stored speed come from outside, so each is checked before it
// indexes anything.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "src/recording/RecordModel.h"

namespace kyx {

// Per player (0: turn 1, the recorded local player; 1: turn 2), one step list per round (index
// round minus 1, round-limit-plus-1 entries; none where the player recorded nothing).
struct ReplaySteps {
    using Rounds = std::vector<std::optional<std::vector<RecordMatchAction>>>;
    std::array<Rounds, 2> players;
    int maxRound = 0;  // the round of the last MatchEnd step
};
// Steps of other turns, or of a round outside 1 to roundLimit + 1, are left out with a warning.
// A round list that does not end with TurnEnd or MatchEnd has its first TurnEnd moved to its end.
ReplaySteps DistributeSteps(const std::vector<RecordMatchAction>& steps, int roundLimit);

// The replay speeds (the engine's time scale), from the stored index "RecorderVelocity".
class ReplaySpeed {
  public:
    static constexpr std::array<float, 4> velocities = {0.75f, 1.0f, 1.5f, 2.0f};
    static constexpr float kJumpScale = 20;
    // A stored index outside the table starts at speed 1.
    explicit ReplaySpeed(int storedIndex);
    float Current() const { return velocities[static_cast<size_t>(index_)]; }
    int Index() const { return index_; }
    // False at the last (first) speed; otherwise the speed changes and label() tells it.
    bool Increase();
    bool Decrease();
    // At speed 1 the localised "loc_txt_recordmatch_currentspeed" alone; otherwise the speed with
    // two decimals, "x" after an increase or "x " after a decrease, then that text.
    const std::string& label() const { return label_; }

  private:
    void Label(bool increased);
    int index_ = 1;
    std::string label_;
};

enum class RoundJump { Negative, OverLimit, Ignored, Forward, Backward, Same };
// What PlayRound(round) does (logging the refusals): below 1 and over the round limit are errors;
// beyond the recorded rounds or during a jump nothing happens.
RoundJump JudgeRoundJump(int round, int roundLimit, int maxRound, int currentRound, bool jumping);

}  // namespace kyx
