#pragma once
// World-space hints of the movement markers' sliding kind: a hint glides to its x (and grows to
// full or queued size); told to leave, it sinks away and destroys itself far below the table.
// Their place and state are the scene's to set.
#include "engine/core/Object.h"

class NextActions : public kyx::Component {
  public:
    enum State { New = 0, Front = 1, Queued = 2, Leaving = 3 };
    static constexpr float kGoneBelow = -100;

    float position = 0;  // target x
    int state = New;

    void Update() override;
};

// The hint that points at a draw; it behaves as any hint.
class NextDraw : public NextActions {};
