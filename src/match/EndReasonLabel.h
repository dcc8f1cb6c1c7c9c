#pragma once
// A label a scene places to show the match's result (the presentation's end-reason text); the
// match refreshes it when it is set and when the match is finished.

class EndReasonLabel {
  public:
    virtual ~EndReasonLabel() = default;
    virtual void UpdateText() = 0;
};
