#pragma once
// The standard easing curves. Each maps progress t in [0, 1] to eased progress (0 at 0, 1 at 1;
// elastic and back overshoot on the way).
namespace kyx {

enum class Ease {
    Linear,
    Spring,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
};

namespace Easing {
float Evaluate(Ease ease, float t);
// The value between start and end at progress t on the curve.
inline float Interpolate(Ease ease, float start, float end, float t) {
    return start + (end - start) * Evaluate(ease, t);
}
}  // namespace Easing

}  // namespace kyx
