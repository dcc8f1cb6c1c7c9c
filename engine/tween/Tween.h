#pragma once
// Tweens: a value eased from a start to an end over a duration, on scaled or unscaled frame time.
// A tween lives in a TweenRunner component on its target object, so it dies with the target.
//
//   Tweens::Move(card, {0, 2, 0}, 0.4f).SetEase(Ease::OutSine).OnComplete([] { ... });
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace kyx {

struct TweenState {
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    int64_t createdFrame = 0;  // the frame it was made in does not advance it
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool killed = false;
    bool finished = false;
    std::function<void(float)> apply;  // eased progress 0..1 (may overshoot)
    std::function<void()> onComplete;
    std::function<void()> onStart;  // reads start values when the tween begins
};

// A handle; copies refer to the same tween.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);
    // Stops it; with complete the end value is applied and the callback runs.
    void Kill(bool complete = false);
    bool IsActive() const { return state_ && !state_->killed && !state_->finished; }

  private:
    std::shared_ptr<TweenState> state_;
};

class TweenRunner : public Component {
  public:
    ~TweenRunner() override;
    void Add(std::shared_ptr<TweenState> tween);
    void KillAll(bool complete = false);
    size_t activeCount() const;
    void Update() override;

  private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

namespace Tweens {
// Local position, local scale and local angles of the target's transform.
Tween Move(GameObject* target, Vector3 to, float duration);
Tween MoveWorld(GameObject* target, Vector3 to, float duration);
Tween Scale(GameObject* target, Vector3 to, float duration);
Tween ScaleY(GameObject* target, float to, float duration);
Tween Rotate(GameObject* target, Vector3 eulerTo, float duration);
// Alpha and colour of whatever the target shows, through getter and setter.
Tween Fade(GameObject* target, std::function<float()> get, std::function<void(float)> set, float to,
           float duration);
Tween ColorTo(GameObject* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration);
// Any value: from and to are fixed when created.
Tween Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> set);
// Kills every tween on the target.
void Kill(GameObject* target, bool complete = false);
}  // namespace Tweens

}  // namespace kyx
