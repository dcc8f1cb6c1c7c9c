#pragma once
// Frame-by-frame sprite animation with named states, a spinner, draw order by depth and a card's
// appearance shown by depth.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace kyx {
class Image;
class Renderer;
class SpriteRenderer;
struct Sprite;
}  // namespace kyx

struct GenericAnimation {
    std::string name;
    float speed = 10;  // frames per second
    bool loop = true;
    float ticksPerFrame = 0;
    std::vector<std::shared_ptr<kyx::Sprite>> spritesAnim;
    std::function<void()> endAnimationEvent;
};

// Plays the animation named by state on fixed ticks, on its UI image or sprite renderer.
class GenericAnimator : public kyx::Component {
  public:
    std::vector<GenericAnimation> animationsList;
    kyx::SpriteRenderer* spriteRen = nullptr;
    kyx::Image* image = nullptr;
    bool usingCanvasImage = false;
    std::string state;
    int stateIndex = 0;
    std::string prevTickState;
    int currentFrame = 0;
    int tickCounter = 0;

    void ChangeAnimation(const std::string& newState);
    void RestartAnimation();
    void ChangeAnimationSpeed(float newSpeed);

    void Start() override;
    void FixedUpdate() override;

  private:
    static float TicksPerFrame(float speed);
    void Show(const std::shared_ptr<kyx::Sprite>& sprite);
};

enum class RotatorType { clockwise = 0, counterclockwise = 1, random = 2 };

// Spins its object about z at a speed picked when it starts, from a random angle; timeSoFar counts
// the seconds it has spun.
class GenericRotator : public kyx::Component {
  public:
    RotatorType typeOfRotator = RotatorType::clockwise;
    bool randomSpeed = false;
    float minSpeed = 0, maxSpeed = 0;
    float speed = 0;
    float timeSoFar = 0;
    kyx::RandomSource random{kyx::RandomSource::SeedFromClock()};

    void Start() override;
    void Update() override;
};

// Sorting order from depth: nearer objects (smaller z) draw over farther ones.
class ChangeOrderInLayer : public kyx::Component {
  public:
    static constexpr int isometricRangePerZUnit = 50;
    kyx::GameObject* accountableTransform = nullptr;
    int localNumber = 0, parentNumber = 0;
    std::vector<kyx::Renderer*> renderers;

    void AssignAccountableTransform();
    void Start() override;
    void Update() override;
};

// Shows a card's appearance only while the card is not behind its parent.
class CardOptimizer : public kyx::Component {
  public:
    kyx::GameObject* parentTransform = nullptr;
    kyx::GameObject* cardAppearance = nullptr;

    void Start() override;
    void Update() override;
};
