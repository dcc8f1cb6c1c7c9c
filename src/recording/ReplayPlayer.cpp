/*
 * Plays back one player's recorded steps, held in one list per round. OnNewRound puts the player
 * on turn, FixedUpdate counts seconds while it is, and CustomUpdate takes the front step once it
 * is due and hands it to carryOut. At most one step leaves the list per call, and only while the
 * match has no pending actions. A turn end, a match end or an error blocks further steps until the
 * next OnNewRound.
 */
#include "src/recording/ReplayPlayer.h"

#include "engine/core/Log.h"

namespace kyx {

namespace {

// A removal recorded before the play it belongs to waits behind that play.
bool WaitsForTheNext(RecordActionType action, RecordActionType next) {
    switch (action) {
        case RecordActionType::FactDiscard:
            return next == RecordActionType::FactPlay;
        case RecordActionType::RERemove:
        case RecordActionType::REDestroy:
            return next == RecordActionType::REPlay;
        case RecordActionType::LECDiscard:
            return next == RecordActionType::LECPlay;
        default:
            return false;
    }
}

}  // namespace

void MatchRecorderDummyPlayer::OnNewRound() {
    onTurn = true;
    waitForEndOfRound = false;
    ticksLeft = kTicksPerSecond;
    turnTime = 0;
}

void MatchRecorderDummyPlayer::FixedUpdate() {
    if (!onTurn) return;
    // A second passes only when the countdown reaches zero; both clocks stand still while the
    // player is off turn.
    if (--ticksLeft > 0) return;
    ticksLeft = kTicksPerSecond;
    ++turnTime;
    ++aiTime;
}

// In an AI match a step is due at its recorded time or after more than kComputerStepSeconds since
// the last one, whichever comes first.
bool MatchRecorderDummyPlayer::Due(const RecordMatchAction& step) const {
    if (matchType == TypeOfMatch::AI && aiTime > kComputerStepSeconds) return true;
    return turnTime >= step.timeToWait;
}

void MatchRecorderDummyPlayer::Fail(const std::string& why) {
    Debug::LogError("<color=red>Record Critical Error: " + why + "</color>");
    onTurn = false;
    // Blocks later calls, so the same error is not reported again on every tick.
    waitForEndOfRound = true;
    if (onError) onError(why);
}

// Takes the step by value, since its slot is overwritten first. A FactDiscard ahead of its
// FactPlay moves to second place, and the play is tried on a later call.
void MatchRecorderDummyPlayer::SwapActions(RecordMatchAction action) {
    auto& list = actions[static_cast<size_t>(currentRound)];
    if (!list || list->size() < 2) return;
    (*list)[0] = std::move((*list)[1]);
    (*list)[1] = std::move(action);
}

void MatchRecorderDummyPlayer::CustomUpdate(int matchRound, bool pendingEmpty) {
    if (waitForEndOfRound || !pendingEmpty) return;
    // Rounds count from 1 and the lists from 0.
    currentRound = matchRound - 1;
    // The round comes from the running match, the lists from the record: checked before use.
    if (currentRound < 0 || currentRound >= static_cast<int>(actions.size()))
        return Fail(playerName + " has no steps for round " + std::to_string(matchRound));
    auto& list = actions[static_cast<size_t>(currentRound)];
    if (!list || list->empty())
        return Fail(playerName + " has no steps left in round " + std::to_string(matchRound));
    const RecordMatchAction step = list->front();
    if (!Due(step)) return;
    Debug::Log("Player: " + playerName + " is playing Action: " + RecordActionName(step.action));
    if (list->size() > 1 && WaitsForTheNext(step.action, (*list)[1].action)) return SwapActions(step);
    switch (step.action) {
        case RecordActionType::TurnStart:
            break;
        case RecordActionType::TurnEnd:
        case RecordActionType::MatchEnd:
            // Both flags are set before carryOut, so a callback that starts a new turn on this
            // player is not undone.
            onTurn = false;
            waitForEndOfRound = true;
            if (carryOut) carryOut(step);
            break;
        case RecordActionType::OvertimeStart:
            onTurn = true;
            ticksLeft = kTicksPerSecond;
            turnTime = 0;
            if (carryOut) carryOut(step);
            break;
        default:
            if (carryOut) carryOut(step);
            break;
    }
    if (matchType == TypeOfMatch::AI) {
        aiTime = 0;
        ticksLeft = kTicksPerSecond;
        // Moves the clock to the step's recorded time, so the gap to the next is kept: a step
        // recorded at 12 but played at 5 sets 12, and one recorded at 14 is then due 2 seconds
        // later.
        turnTime = step.timeToWait;
    }
    list->erase(list->begin());
}

}  // namespace kyx
