#pragma once
// The replay's pause and speeds over the running match: a pause puts a placeholder at the head of
// the match's list, which holds every queued action (and so every replay player) behind it until
// the resume lets it go; the speed is the engine's time scale.
#include <string>

#include "src/match/KyXAction.h"
#include "src/recording/RecordModel.h"
#include "src/recording/ReplaySteps.h"

namespace kyx {

class PauseRecordAction : public KyXAction {
  public:
    bool destroyAction = false;
    void CustomUpdate() override;
    std::string TypeName() const override { return "PauseRecordAction"; }
};

class ReplayControls {
  public:
    // storedSpeedIndex: the settings' "RecorderVelocity".
    ReplayControls(TypeOfMatch matchType, int storedSpeedIndex);

    RecorderState state = RecorderState::playing;
    const ReplaySpeed& speed() const { return speed_; }

    // The replay starts at the stored speed.
    void Start();
    // Stop: the placeholder at the head, a ranked match's local timer stopped, time scale 1.
    void PauseRecord();
    // Only with the placeholder at the head: it leaves at its next tick; the stored speed again.
    void ResumeRecord();
    void ToggleRecord();
    bool IncreaseVelocity();
    bool DecreaseVelocity();

  private:
    TypeOfMatch matchType_;
    ReplaySpeed speed_;
};

}  // namespace kyx
