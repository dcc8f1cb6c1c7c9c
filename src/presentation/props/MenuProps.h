#pragma once
// The animated props of the menu scene: a bobbing sphere that spins fast when clicked, a clickable
// object that rests between clicks, a turbine, a light that fades with its mover and a helicopter
// that starts over below once it has flown out of sight; and the home area's set of them.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"
#include "src/presentation/kit/Animators.h"

namespace kyx {
class TrailRenderer;
class UIManagerMainMenu;
// The home area's props: a faceted sphere, a wind turbine, a drifting light and a helicopter,
// drawn by the world camera behind the menu's canvas and shown only on the home area.
void BuildMenuProps(UIManagerMainMenu* menu);
}  // namespace kyx
class Fx_Rotator;

// Spins at its own slow speed and bobs up and down; a click throws it into a fast spin that
// settles back.
class icosphere : public GenericRotator, public kyx::IPointerClickHandler {
  public:
    static constexpr float kClickSpeed = 1200;
    float origSpeed = 0;
    float origYPos = 0;
    float travel = 0.2f;
    float displacement = 0;

    void Start() override;
    void Update() override;
    void OnPointerClick(kyx::PointerEventData&) override;
};

// Raises onClickEvent on a click, then ignores clicks for animationTime seconds.
class InteractiveObject : public kyx::Component, public kyx::IPointerClickHandler {
  public:
    kyx::UIEvent<> onClickEvent;
    bool interactive = true;
    float animationTime = 1;

    void EnableInteractivity() { interactive = true; }
    void OnPointerClick(kyx::PointerEventData&) override;

  private:
    kyx::Sequence EnableAfterAnimation();
};

// A turbine whose rotor can be stopped for a while and whose accelerator turns with an overshoot.
class TurbinaController : public InteractiveObject {
  public:
    Fx_Rotator* rotator = nullptr;
    kyx::GameObject* accelerator = nullptr;
    float angleToAccelerate = 360;

    void StopRotating(float seconds);
    void Accelerate(float seconds);
    void StartRotating();

  private:
    kyx::Sequence StartAfter(float seconds);
};

// Fades its sprite in when its mover arrives at waypoint 1 and out at waypoint 0.
class ShadowcellLight : public kyx::Component {
  public:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void Listen();
    int listener_ = 0;
};

// Sends the helicopter back to where it started once it climbs past maxYPosition, with its trails
// cleared for that frame so the jump draws no streak.
class ResetHelicopterPosition : public kyx::Component {
  public:
    static constexpr float kTrailSeconds = 0.12f;
    kyx::Vector3 startPos;
    float maxYPosition = 5;
    std::vector<kyx::TrailRenderer*> trails;
    bool trailsActive = true;

    void Start() override;
    void Update() override;
};
