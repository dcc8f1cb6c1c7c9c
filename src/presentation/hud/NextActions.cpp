/*
 * Eases a hint towards its x and size by a share of the remaining distance per frame, or sinks it
 * until it destroys itself.
 */
#include "src/presentation/hud/NextActions.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace {

float Towards(float from, float to, float factor) {
    return from + (to - from) * std::min(factor, 1.f);
}

}  // namespace

void NextActions::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    kyx::Transform& at = transform();
    const kyx::Vector3 p = at.position();
    if (state == Leaving) {
        // The y target moves along with the hint, so it sinks steadily at about 49 units a second
        // instead of slowing down.
        at.SetPosition({Towards(p.x, position, 7 * t), Towards(p.y, p.y - 7, 7 * t), p.z});
        if (at.position().y < kGoneBelow) kyx::GameObject::Destroy(&gameObject());
        return;
    }
    at.SetPosition({Towards(p.x, position, 6 * t), p.y, p.z});
    if (state == Front || state == Queued) {
        const float goal = state == Front ? 1.f : 0.8f;
        const float s = Towards(at.localScale.x, goal, 6 * t);
        at.localScale = {s, s, s};
    }
}
