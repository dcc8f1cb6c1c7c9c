/*
 * Exposes the current engine's clocks as free functions that look the engine up on each call, so a
 * current engine must exist before any of them is used.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace kyx::Time {

static TimeState& T() {
    return Engine::Current()->time();
}

double time() {
    return T().time;
}
double unscaledTime() {
    return T().unscaledTime;
}
double realtimeSinceStartup() {
    return Engine::Current()->realtimeSinceStartup();
}
double deltaTime() {
    return T().deltaTime;
}
double unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double fixedDeltaTime() {
    return T().fixedDeltaTime;
}
double timeScale() {
    return T().timeScale;
}
void SetTimeScale(double scale) {
    // A negative scale is stored as 0, so -0.5 stops scaled time and cannot reverse it; there is
    // no upper bound.
    T().timeScale = scale < 0 ? 0 : scale;
}
int64_t frameCount() {
    return T().frameCount;
}
int64_t fixedTickCount() {
    return T().fixedTickCount;
}

}  // namespace kyx::Time
