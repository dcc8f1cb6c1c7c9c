#pragma once
// Game time as the loop sees it. Frame time is scaled by timeScale; fixed ticks come from an
// accumulator of scaled time, 0.02 s each (50 per second).
#include <cstdint>

namespace kyx {

struct TimeState {
    double time = 0;          // scaled seconds since start
    double unscaledTime = 0;  // unscaled seconds since start (virtual in headless mode)
    double deltaTime = 0;     // scaled seconds of this frame; fixedDeltaTime inside FixedUpdate
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = 0.02;
    double maximumDeltaTime = 1.0 / 3.0;  // a long stall runs at most this much game time
    double fixedAccumulator = 0;
    double timeScale = 1;
    int64_t frameCount = 0;
    int64_t fixedTickCount = 0;
    bool inFixedStep = false;
};

// Read access for game code; the values belong to the running engine.
namespace Time {
double time();
double unscaledTime();
double realtimeSinceStartup();
double deltaTime();
double unscaledDeltaTime();
double fixedDeltaTime();
double timeScale();
void SetTimeScale(double scale);
int64_t frameCount();
int64_t fixedTickCount();
}  // namespace Time

}  // namespace kyx
