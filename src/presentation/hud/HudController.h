#pragma once
// The HUD frame's ornament in motion: shines that pulse, three bars that bounce, clock hands and a
// double ring that turn. Decoration only; it reads and changes nothing of the match.
#include <array>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {
class Image;
}  // namespace kyx

class HudController : public kyx::Component {
  public:
    // The ornament at the right end of the bottom bar.
    static HudController* Create(kyx::GameObject* parent);

    float clockSpeed = 90;      // degrees per second
    float bigCircleSpeed = 25;  // degrees per second
    float shineSpeed = 0.7f;
    float barSpeed = 0.8f;
    std::vector<kyx::Image*> shineObjs;
    std::vector<kyx::GameObject*> clock;
    kyx::GameObject *bigCircleIn = nullptr, *bigCircleOut = nullptr;
    std::array<kyx::GameObject*, 3> bars{};
    kyx::RandomSource random;

    void Start() override;
    void Update() override;

  private:
    void PulseShine(kyx::Image* shine, bool fading);
    void PulseBar(size_t bar, bool shrinking, float delay);
    std::array<float, 3> barRest_{};
};
