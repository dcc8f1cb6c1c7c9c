/*
 * Holds a replay by blocking the head of the match's pending actions, and applies its speed
 * through the engine's time scale. Pausing inserts a placeholder action there; resuming only marks
 * it, and the placeholder removes itself on a tick of its own. In a ranked match the local timer
 * is stopped and resumed along with it.
 */
#include "src/recording/ReplayControls.h"

#include <memory>

#include "engine/core/Time.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"

namespace kyx {

void PauseRecordAction::CustomUpdate() {
    // The first tick only sets the action up, so a pause resumed at once still needs a second tick
    // to leave the list.
    if (!inProcess) {
        AssignOrigin();
        inProcess = true;
        return;
    }
    if (destroyAction) RemoveActionFromList();
}

ReplayControls::ReplayControls(TypeOfMatch matchType, int storedSpeedIndex)
    : matchType_(matchType), speed_(storedSpeedIndex) {}

void ReplayControls::Start() {
    state = RecorderState::playing;
    Time::SetTimeScale(speed_.Current());
}

void ReplayControls::PauseRecord() {
    if (GameManager* gm = GameManager::instance)
        gm->pendingActions.insert(gm->pendingActions.begin(), std::make_shared<PauseRecordAction>());
    if (matchType_ == TypeOfMatch::ranked && LocalTimerManager::instance)
        LocalTimerManager::instance->StopTimer();
    state = RecorderState::stop;
    Time::SetTimeScale(1);
}

void ReplayControls::ResumeRecord() {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->pendingActions.empty()) return;
    // If another action stands at the head, nothing changes and the replay stays stopped.
    auto* placeholder = dynamic_cast<PauseRecordAction*>(gm->pendingActions.front().get());
    if (!placeholder) return;
    placeholder->destroyAction = true;
    if (matchType_ == TypeOfMatch::ranked && LocalTimerManager::instance)
        LocalTimerManager::instance->ResumeTimer();
    state = RecorderState::playing;
    Time::SetTimeScale(speed_.Current());
}

void ReplayControls::ToggleRecord() {
    if (state == RecorderState::stop)
        ResumeRecord();
    else if (state == RecorderState::playing)
        PauseRecord();
}

bool ReplayControls::IncreaseVelocity() {
    if (!speed_.Increase()) return false;
    Time::SetTimeScale(speed_.Current());
    return true;
}

bool ReplayControls::DecreaseVelocity() {
    if (!speed_.Decrease()) return false;
    Time::SetTimeScale(speed_.Current());
    return true;
}

}  // namespace kyx
