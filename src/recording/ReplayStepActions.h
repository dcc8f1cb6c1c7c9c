#pragma once
// What one recorded step does in the replayed match: most kinds add the ordinary match action
// to the match's list, so the board, the animations and the HUD behave as in the live match; the
// HUD steps show their banner or phase at once. Record values that name cards, rows, players or
// lists are checked before use: a step whose values name nothing in this match is refused.
#include <string>

#include "src/recording/RecordModel.h"

namespace kyx {

// playerName: the name of the side the step belongs to. False (with the reason) for a step whose
// values cannot be carried out.
bool CarryOutReplayStep(const RecordMatchAction& step, const std::string& playerName, std::string* why);

}  // namespace kyx
