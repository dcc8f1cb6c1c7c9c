/*
 * Builds a purely decorative clock frame and keeps it moving. Create lays out the dial, bars and
 * shines; Start launches the pulses of bars and shines, where each tween starts its own successor
 * when it completes; Update turns the rings and hands every frame.
 */
#include "src/presentation/hud/HudController.h"

#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kFrame{0.55f, 0.6f, 0.7f, 0.8f};
constexpr Color kShine{1, 0.86f, 0.45f, 1};
// Each bar's low height and ease: a bounce, a sine and an overshoot.
constexpr float kBarLow[] = {0, 0, 0.6f};
// Both tables are indexed by bar and have three entries, so bars must not hold more than three.
constexpr kyx::Ease kBarEase[] = {kyx::Ease::InOutBounce, kyx::Ease::InOutSine, kyx::Ease::OutBack};

kyx::Image* Part(GameObject* parent, const std::string& name, Color color, kyx::Vector2 at, kyx::Vector2 size,
                 kyx::Vector2 pivot = {0.5f, 0.5f}) {
    kyx::Image* image = ui::CreateImage(parent, name, color, {{0.5f, 0.5f}, at, size, pivot});
    // Decoration must not catch clicks meant for what lies beneath.
    image->raycastTarget = false;
    return image;
}

}  // namespace

HudController* HudController::Create(GameObject* parent) {
    GameObject* root =
        &ui::CreateRect(parent, "HudFrame", {{1, 0}, {-12, 4}, {120, 32}, {1, 0}})->gameObject();
    auto* hud = root->AddComponent<HudController>();
    // The dial: an outer and an inner ring (square frames turning opposite ways), two hands.
    hud->bigCircleOut = &Part(root, "BigCircleOut", kFrame, {-40, 0}, {26, 26})->gameObject();
    hud->bigCircleIn = &Part(root, "BigCircleIn", {0.3f, 0.34f, 0.42f, 1}, {-40, 0}, {18, 18})->gameObject();
    for (int i = 0; i < 2; ++i) {
        GameObject* hand =
            &Part(root, "ClockHand" + std::to_string(i), kShine, {-40, 0}, {2, i == 0 ? 9.f : 6.f}, {0.5f, 0})
                 ->gameObject();
        // Each hand has its pivot at its foot and so turns about the dial's centre; the shorter
        // one starts 120 degrees on.
        hand->transform().localEulerAngles.z = i == 0 ? 0.f : 120.f;
        hud->clock.push_back(hand);
    }
    // The bars grow from their foot.
    for (size_t i = 0; i < hud->bars.size(); ++i)
        hud->bars[i] = &Part(root, "Bar" + std::to_string(i), kFrame, {-8 + 9 * static_cast<float>(i), -12},
                             {6, 24}, {0.5f, 0})
                            ->gameObject();
    for (int i = 0; i < 2; ++i)
        hud->shineObjs.push_back(
            Part(root, "Shine" + std::to_string(i), kShine, {30 + 18 * static_cast<float>(i), 0}, {12, 4}));
    return hud;
}

void HudController::Start() {
    for (kyx::Image* shine : shineObjs)
        if (shine) PulseShine(shine, true);
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i]) {
            // The full height has to be read before the first pulse changes it, as every growing
            // leg returns to it.
            barRest_[i] = bars[i]->transform().localScale.y;
            PulseBar(i, true, random.Range(0.f, 1.f));
        }
}

// Out to nothing and back, endlessly.
void HudController::PulseShine(kyx::Image* shine, bool fading) {
    // The speed is read anew for each leg; at 0 or below the chain ends here, which also avoids
    // dividing by zero.
    if (shineSpeed <= 0) return;
    // A full cycle takes 1 / shineSpeed seconds and a leg half of that: at a speed of 2 it lasts
    // 0.25 seconds.
    kyx::Tweens::Fade(shine, fading ? 0.f : 1.f, 1 / (2 * shineSpeed))
        .SetEase(kyx::Ease::InOutSine)
        .OnComplete([this, shine, fading] { PulseShine(shine, !fading); });
}

// Down to its low height and back up, each leg a little longer by chance; the first waits.
void HudController::PulseBar(size_t bar, bool shrinking, float delay) {
    if (barSpeed <= 0) return;
    // At a barSpeed of 1 a leg lasts 0.5 to 0.7 seconds; the random part lets the bars drift out
    // of step.
    const float time = random.Range(0.f, 0.2f) + 1 / (2 * barSpeed);
    kyx::Tween leg = kyx::Tweens::ScaleY(bars[bar], shrinking ? kBarLow[bar] : barRest_[bar], time)
                         .SetEase(kBarEase[bar])
                         .OnComplete([this, bar, shrinking] { PulseBar(bar, !shrinking, 0); });
    if (delay > 0) leg.SetDelay(delay);
}

void HudController::Update() {
    // Scaled by the frame time, the speeds are degrees per second at any frame rate.
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    for (GameObject* hand : clock)
        if (hand) hand->transform().localEulerAngles.z -= clockSpeed * t;
    if (bigCircleIn) bigCircleIn->transform().localEulerAngles.z -= bigCircleSpeed * t;
    if (bigCircleOut) bigCircleOut->transform().localEulerAngles.z += bigCircleSpeed * t;
}
