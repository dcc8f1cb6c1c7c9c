/*
 * Prepares a record for playing and judges the viewer's controls, without touching a match.
 * DistributeSteps sorts the flat step list into per-player round lists and mends their order,
 * ReplaySpeed walks a fixed speed table and rebuilds its label on each change, and JudgeRoundJump
 * only returns a verdict, leaving the jump to its caller.
 */
#include "src/recording/ReplaySteps.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

bool EndsTheTurn(RecordActionType action) {
    return action == RecordActionType::TurnEnd || action == RecordActionType::MatchEnd;
}

}  // namespace

ReplaySteps DistributeSteps(const std::vector<RecordMatchAction>& steps, int roundLimit) {
    ReplaySteps split;
    // A limit of 3 gives four lists, round 4 at index 3; a negative limit counts as 0 and gives
    // one.
    const size_t rounds = static_cast<size_t>(std::max(roundLimit, 0) + 1);
    for (auto& player : split.players) player.resize(rounds);
    for (const RecordMatchAction& step : steps) {
        // Read before the filters below, so a MatchEnd step that is itself left out still sets
        // maxRound.
        if (step.action == RecordActionType::MatchEnd) split.maxRound = step.round;
        if (step.playerTurn != 1 && step.playerTurn != 2) continue;
        if (step.round < 1 || static_cast<size_t>(step.round) > rounds) {
            Debug::LogWarning("A recorded step of round " + std::to_string(step.round) +
                              " is outside the match's rounds; left out");
            continue;
        }
        auto& list =
            split.players[static_cast<size_t>(step.playerTurn - 1)][static_cast<size_t>(step.round - 1)];
        if (!list) list.emplace();
        list->push_back(step);
    }
    for (auto& player : split.players)
        for (auto& list : player) {
            // Empty lists are skipped first, since back() needs an entry.
            if (!list || list->empty() || EndsTheTurn(list->back().action)) continue;
            auto turnEnd = std::find_if(list->begin(), list->end(), [](const RecordMatchAction& s) {
                return s.action == RecordActionType::TurnEnd;
            });
            if (turnEnd == list->end()) continue;
            // Taken out before erase destroys the entry: TurnEnd, CommDraw becomes CommDraw,
            // TurnEnd.
            RecordMatchAction moved = std::move(*turnEnd);
            list->erase(turnEnd);
            list->push_back(std::move(moved));
        }
    return split;
}

ReplaySpeed::ReplaySpeed(int storedIndex) {
    if (storedIndex >= 0 && storedIndex < static_cast<int>(velocities.size())) index_ = storedIndex;
    Label(true);
}

bool ReplaySpeed::Increase() {
    if (index_ + 1 >= static_cast<int>(velocities.size())) return false;
    ++index_;
    Label(true);
    return true;
}

bool ReplaySpeed::Decrease() {
    if (index_ == 0) return false;
    --index_;
    Label(false);
    return true;
}

// Going from 1 down to 0.75 gives "0.75x " and the text; going up to 1.5 gives "1.50x" with the
// text directly after it.
void ReplaySpeed::Label(bool increased) {
    const std::string text = Localized("loc_txt_recordmatch_currentspeed");
    if (Current() == 1.0f) {
        label_ = text;
        return;
    }
    char speed[16];
    std::snprintf(speed, sizeof speed, "%.2f", static_cast<double>(Current()));
    label_ = std::string(speed) + (increased ? "x" : "x ") + text;
}

RoundJump JudgeRoundJump(int round, int roundLimit, int maxRound, int currentRound, bool jumping) {
    if (round < 1) {
        Debug::LogError("Can't play a negative round");
        return RoundJump::Negative;
    }
    // The limit is tested before maxRound: with limit 5 and maxRound 3, round 6 logs an error
    // while round 4 is silently ignored.
    if (round > roundLimit) {
        Debug::LogError("Can't Play a round that is over the Game Round Limit");
        return RoundJump::OverLimit;
    }
    if (round > maxRound || jumping) return RoundJump::Ignored;
    if (round > currentRound) return RoundJump::Forward;
    if (round < currentRound) return RoundJump::Backward;
    Debug::Log("Already on that round");
    return RoundJump::Same;
}

}  // namespace kyx
