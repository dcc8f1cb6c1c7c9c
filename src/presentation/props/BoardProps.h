#pragma once
// The board's decorative props: the computer opponent's animated indicator (pulsing dots and
// bouncing bars) and a console that runs a short light sequence when clicked.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/EventHandlers.h"

namespace kyx {
class Camera;
class Image;
}  // namespace kyx

// A prop's light: its intensity shows as the opacity of the glow image on its object.
class PropLight : public kyx::Component {
  public:
    float intensity = 1;
    void LateUpdate() override;
};

class ComputerController : public kyx::Component {
  public:
    std::vector<kyx::GameObject*> verticalBars;  // three
    std::vector<kyx::GameObject*> dots;
    float dotsAnimationTime = 1.2f;
    float barsAnimationTime = 0.5f;
    float barsAnimationRandom = 0.5f;
    kyx::RandomSource random{kyx::RandomSource::SeedFromClock()};

    // The indicator on a world canvas at a board position: three bars and three dots.
    static ComputerController* Create(kyx::Vector3 at, kyx::Camera* camera);

    void Start() override;

  private:
    void PulseDot(kyx::GameObject* dot, bool shrinking);
    void BounceBar(size_t bar, bool rising);
    std::array<float, 3> restHeight_{};
    std::array<bool, 3> started_{};
};

class ConsoleController : public kyx::Component, public kyx::IPointerClickHandler {
  public:
    PropLight *light1 = nullptr, *light2 = nullptr;
    std::vector<kyx::Image*> sprAnimations;
    float targetIntensity1 = 0, targetIntensity2 = 0;
    bool interactive = true;
    float totalAnimationTime = 1;
    bool goingUp = false;

    // The console on a world canvas at a board position: its panel, two lights and three screens.
    static ConsoleController* Create(kyx::Vector3 at, kyx::Camera* camera);

    void StartAnimation(float animationTime);
    void TurnOffLights();
    void TurnOnLights();
    void StartGoingUp();
    void SetInteractiveOn();

    void OnPointerClick(kyx::PointerEventData&) override { StartAnimation(totalAnimationTime); }
    void Start() override;
    void Update() override;
};
