/*
 * Runs tweens as shared state objects held by a runner component on the target. The functions in
 * Tweens wrap a start reader and a setter into closures, and Start puts them in a new state, adds
 * it to the target's runner and returns a handle to it. Update then advances the clock, reads the
 * start value once the delay has passed, applies eased progress and fires completion. Handle and
 * runner talk through the flags in the shared state, so a kill is just a mark until the next
 * Update sweeps it out.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kyx {

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // A negative delay becomes 0. An empty handle, such as Start returns without a target, ignores
    // this and the other setters, so chained calls need no check.
    if (state_) state_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    // Marked before the callbacks run, so a callback that kills the same tween again returns at
    // the check above.
    state_->killed = true;
    if (complete) {
        // A tween still waiting has not read its start value, and apply needs it. If it has begun,
        // onStart is already null and the start value is not read again.
        if (state_->onStart) state_->onStart();
        state_->onStart = nullptr;
        if (state_->apply) state_->apply(1);
        if (state_->onComplete) state_->onComplete();
    }
}

TweenRunner::~TweenRunner() {
    // Handles may outlive the runner. The mark makes them inactive, so a later Kill returns before
    // it reaches closures that hold raw target pointers.
    for (auto& t : tweens_) t->killed = true;
}

void TweenRunner::Add(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

void TweenRunner::KillAll(bool complete) {
    // The callbacks run by Kill may add tweens to this runner and reallocate the vector, so the
    // loop walks a copy. Tweens added that way are not killed.
    auto copy = tweens_;
    for (auto& t : copy) Tween(t).Kill(complete);
}

// Dead tweens stay in the list until the end of Update, hence the test of both flags.
size_t TweenRunner::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->finished; }));
}

void TweenRunner::Update() {
    // Callbacks may add tweens: walk by index over what existed at the start.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // Own reference, not one into the vector: a callback's Add can reallocate the storage.
        std::shared_ptr<TweenState> t = tweens_[i];
        if (t->killed || t->finished) continue;
        float dt = static_cast<float>(t->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
        if (t->createdFrame == Time::frameCount()) continue;
        float before = t->elapsed;
        t->elapsed += dt;
        if (t->elapsed < t->delay) continue;
        // The start value is read here rather than at creation, so a delayed tween begins from
        // where its target is by then. Clearing onStart keeps later frames and Kill from reading
        // it again.
        if (before <= t->delay && t->onStart) {
            t->onStart();
            t->onStart = nullptr;
        }
        // Time past the delay counts at once: delay 0.5, elapsed 0.6 and duration 0.4 give
        // progress 0.25. A zero duration goes straight to 1 without dividing.
        float run = t->elapsed - t->delay;
        float progress = t->duration > 0 ? std::min(1.f, run / t->duration) : 1.f;
        if (t->apply) t->apply(progress >= 1 ? 1.f : Easing::Evaluate(t->ease, progress));
        if (progress >= 1) {
            t->finished = true;
            if (t->onComplete) t->onComplete();
        }
    }
    // Removal waits until after the loop so that its indices stay valid.
    std::erase_if(tweens_, [](auto& t) { return t->killed || t->finished; });
}

namespace Tweens {
namespace {
// Common path of the tween makers. A missing or destroyed target gives a warning and an empty
// handle. The runner is created with the first tween and reused by later ones.
Tween Start(GameObject* target, float duration, std::function<void()> onStart,
            std::function<void(float)> apply) {
    if (!target || target->destroyed()) {
        Debug::LogWarning("Tween: no target");
        return {};
    }
    auto state = std::make_shared<TweenState>();
    state->duration = std::max(0.f, duration);
    state->createdFrame = Time::frameCount();
    state->onStart = std::move(onStart);
    state->apply = std::move(apply);
    TweenRunner* runner = target->GetComponent<TweenRunner>();
    if (!runner) runner = target->AddComponent<TweenRunner>();
    runner->Add(state);
    return Tween(state);
}

Tween Vector(GameObject* target, float duration, std::function<Vector3()> get,
             std::function<void(Vector3)> set, Vector3 to) {
    // Both closures share this value through the pointer. Captured by value, each would have its
    // own copy and the setter would not see what the start reader stored.
    auto from = std::make_shared<Vector3>();
    return Start(
        target, duration, [from, get] { *from = get(); },
        [from, set, to](float k) { set(*from + (to - *from) * k); });
}
}  // namespace

Tween Move(GameObject* t, Vector3 to, float d) {
    return Vector(
        t, d, [t] { return t->transform().localPosition; },
        [t](Vector3 v) { t->transform().localPosition = v; }, to);
}
Tween MoveWorld(GameObject* t, Vector3 to, float d) {
    return Vector(
        t, d, [t] { return t->transform().position(); }, [t](Vector3 v) { t->transform().SetPosition(v); },
        to);
}
Tween Scale(GameObject* t, Vector3 to, float d) {
    return Vector(
        t, d, [t] { return t->transform().localScale; }, [t](Vector3 v) { t->transform().localScale = v; },
        to);
}
Tween ScaleY(GameObject* t, float to, float d) {
    auto from = std::make_shared<float>();
    return Start(
        t, d, [t, from] { *from = t->transform().localScale.y; },
        [t, from, to](float k) { t->transform().localScale.y = Lerp(*from, to, k); });
}
// Blends the three angles as plain numbers, not along the shortest turn: from 350 to 10 passes 180
// halfway.
Tween Rotate(GameObject* t, Vector3 to, float d) {
    return Vector(
        t, d, [t] { return t->transform().localEulerAngles; },
        [t](Vector3 v) { t->transform().localEulerAngles = v; }, to);
}
Tween Fade(GameObject* t, std::function<float()> get, std::function<void(float)> set, float to, float d) {
    auto from = std::make_shared<float>();
    return Start(
        t, d, [from, get] { *from = get(); }, [from, set, to](float k) { set(Lerp(*from, to, k)); });
}
Tween ColorTo(GameObject* t, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
    auto from = std::make_shared<Color>();
    return Start(
        t, d, [from, get] { *from = get(); },
        [from, set, to](float k) {
            set({Lerp(from->r, to.r, k), Lerp(from->g, to.g, k), Lerp(from->b, to.b, k),
                 Lerp(from->a, to.a, k)});
        });
}
Tween Value(GameObject* owner, float from, float to, float d, std::function<void(float)> set) {
    // No start reader: the given from is used however long the delay is.
    return Start(owner, d, nullptr, [from, to, set](float k) { set(Lerp(from, to, k)); });
}
void Kill(GameObject* target, bool complete) {
    if (!target) return;
    if (auto* r = target->GetComponent<TweenRunner>()) r->KillAll(complete);
}
}  // namespace Tweens

}  // namespace kyx
