/*
 * Builds two animated board props from UI images on world-space canvases. The computer's indicator
 * runs on tweens that start one another without end. The console plays one timed run at a time:
 * StartAnimation locks it and blanks the lights, a sequence flashes them once, then tweens bring
 * back the screens while Update raises the lights, until SetInteractiveOn unlocks it. PropLight
 * turns a light's intensity into its image's alpha.
 */
#include "src/presentation/props/BoardProps.h"

#include <algorithm>

#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

using kyx::Color;
using kyx::Ease;
using kyx::GameObject;
using kyx::Image;
namespace ui = kyx::UIFactory;

namespace {

// A world canvas of that size (canvas units) at a board position, 20 canvas units to a world unit.
GameObject* WorldCanvas(const std::string& name, kyx::Vector3 at, kyx::Vector2 size, kyx::Camera* camera) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<kyx::Canvas>();
    canvas->renderMode = kyx::RenderModeUI::WorldSpace;
    canvas->worldCamera = camera;
    root->AddComponent<kyx::RectTransform>()->sizeDelta = size;
    root->AddComponent<kyx::GraphicRaycaster>();
    // One twentieth: a 90 by 60 canvas measures 4.5 by 3 world units.
    root->transform().localScale = {0.05f, 0.05f, 1};
    root->transform().SetPosition(at);
    return root;
}

}  // namespace

// Clamps what is drawn but not intensity itself, so a light above 1 simply shows full.
void PropLight::LateUpdate() {
    if (auto* glow = gameObject().GetComponent<Image>()) glow->color.a = std::clamp(intensity, 0.f, 1.f);
}

// ---- ComputerController

ComputerController* ComputerController::Create(kyx::Vector3 at, kyx::Camera* camera) {
    GameObject* root = WorldCanvas("ComputerController", at, {90, 60}, camera);
    ui::CreateImage(root, "Panel", {0.1f, 0.12f, 0.16f, 0.9f}, {{0.5f, 0.5f}, {0, 0}, {90, 60}})
        ->raycastTarget = false;
    auto* indicator = root->AddComponent<ComputerController>();
    for (int i = 0; i < 3; ++i) {
        // Bars grow up from their foot.
        Image* bar = ui::CreateImage(root, "Bar" + std::to_string(i), {0.35f, 0.8f, 0.95f, 1},
                                     {{0.5f, 0}, {-24.f + 24.f * i, 8}, {14, 160}, {0.5f, 0}});
        bar->raycastTarget = false;
        // The bar is 160 tall, so it starts at 16 units. BounceBar's highest target, 0.2, gives
        // 32, which from the foot at 8 ends at 40, under the dots at 44 to 52.
        bar->transform().localScale.y = 0.1f;
        indicator->verticalBars.push_back(&bar->gameObject());
        Image* dot = ui::CreateImage(root, "Dot" + std::to_string(i), {0.9f, 0.9f, 0.95f, 1},
                                     {{0.5f, 1}, {-16.f + 16.f * i, -8}, {8, 8}, {0.5f, 1}});
        dot->raycastTarget = false;
        indicator->dots.push_back(&dot->gameObject());
    }
    return indicator;
}

void ComputerController::Start() {
    for (GameObject* dot : dots)
        if (dot) PulseDot(dot, true);
    // Stops at three because BounceBar has three eases, one per bar; a fourth bar would read past
    // that table.
    for (size_t bar = 0; bar < verticalBars.size() && bar < 3; ++bar)
        if (verticalBars[bar]) BounceBar(bar, true);
}

// Half the pulse shrinks the dot to nothing, half brings it back, endlessly.
void ComputerController::PulseDot(GameObject* dot, bool shrinking) {
    // dotsAnimationTime covers both legs: a value of 1 gives half a second each way. Start
    // launches the dots together, so they pulse in step.
    const float to = shrinking ? 0.f : 1.f;
    kyx::Tweens::Scale(dot, {to, to, 1}, dotsAnimationTime / 2)
        .SetEase(Ease::InOutSine)
        .OnComplete([this, dot, shrinking] { PulseDot(dot, !shrinking); });
}

// Each leg to a random height and back takes the bar's time plus a random share; the first waits
// a random delay.
void ComputerController::BounceBar(size_t bar, bool rising) {
    static constexpr Ease kEases[] = {Ease::InOutSine, Ease::InOutBounce, Ease::InOutBack};
    GameObject* object = verticalBars[bar];
    // Read before the leg moves the bar, so the way back ends where this one began.
    if (rising) restHeight_[bar] = object->transform().localScale.y;
    // A "rising" leg can also sink: from 0.1, a draw of 0.05 halves the bar.
    const float to = rising ? random.Range(0.f, 0.2f) : restHeight_[bar];
    const float time = barsAnimationTime + random.Range(0.f, barsAnimationRandom);
    kyx::Tween leg = kyx::Tweens::ScaleY(object, to, time / 2).SetEase(kEases[bar]);
    // Delays the first leg alone, to set the bars out of step; later legs follow without a pause.
    if (!started_[bar]) {
        started_[bar] = true;
        leg.SetDelay(random.Range(0.f, barsAnimationRandom));
    }
    leg.OnComplete([this, bar, rising] { BounceBar(bar, !rising); });
}

// ---- ConsoleController

ConsoleController* ConsoleController::Create(kyx::Vector3 at, kyx::Camera* camera) {
    GameObject* root = WorldCanvas("ConsoleController", at, {120, 70}, camera);
    ui::CreateImage(root, "Body", {0.16f, 0.17f, 0.2f, 1}, {{0.5f, 0.5f}, {0, 0}, {120, 70}});
    auto* console = root->AddComponent<ConsoleController>();
    for (int i = 0; i < 3; ++i) {
        Image* screen = ui::CreateImage(root, "Screen" + std::to_string(i), {0.3f, 0.95f, 0.55f, 1},
                                        {{0, 1}, {10.f + 34.f * i, -10}, {28, 22}, {0, 1}});
        screen->raycastTarget = false;
        console->sprAnimations.push_back(screen);
    }
    for (int i = 0; i < 2; ++i) {
        Image* glow = ui::CreateImage(root, "Light" + std::to_string(i + 1), {1, 0.75f, 0.3f, 1},
                                      {{0, 0}, {20.f + 60.f * i, 10}, {20, 14}, {0, 0}});
        glow->raycastTarget = false;
        (i == 0 ? console->light1 : console->light2) = glow->gameObject().AddComponent<PropLight>();
    }
    return console;
}

// Must read the lights before TurnOffLights zeroes them: these levels are what TurnOnLights and
// Update bring back.
void ConsoleController::Start() {
    targetIntensity1 = light1 ? light1->intensity : 0;
    targetIntensity2 = light2 ? light2->intensity : 0;
}

// Ignored while a run is under way. With animationTime 2 the lights flash on at 0.2 s, go off at
// 0.4 s, rise from 1 s, and the console answers again at 2 s.
void ConsoleController::StartAnimation(float animationTime) {
    if (!interactive) return;
    totalAnimationTime = animationTime;
    interactive = false;
    TurnOffLights();
    // Each step at its share of the whole time, counted from the click.
    StartSequence([](ConsoleController* self, float t, double start) -> kyx::Sequence {
        // Waits for a moment counted from start, so a late frame does not push back the later
        // steps. The values come in as the coroutine's parameters, which live in its frame;
        // captures would die with the temporary lambda at the first wait.
        auto at = [start, t](double share) {
            return kyx::WaitUntil([start, t, share] { return kyx::Time::time() >= start + share * t; });
        };
        co_await at(0.1);
        self->TurnOnLights();
        co_await at(0.2);
        self->TurnOffLights();
        co_await at(0.5);
        self->StartGoingUp();
        co_await at(1);
        self->SetInteractiveOn();
    }(this, animationTime, kyx::Time::time()));
}

void ConsoleController::TurnOffLights() {
    if (light1) light1->intensity = 0;
    if (light2) light2->intensity = 0;
    for (Image* sprite : sprAnimations)
        if (sprite) sprite->color.a = 0;
}

void ConsoleController::TurnOnLights() {
    if (light1) light1->intensity = targetIntensity1;
    if (light2) light2->intensity = targetIntensity2;
    for (Image* sprite : sprAnimations)
        if (sprite) sprite->color.a = 1;
}

// The fades here and the rise in Update both take half the whole time, the share left between this
// step at 0.5 and the unlocking at 1.
void ConsoleController::StartGoingUp() {
    goingUp = true;
    for (Image* sprite : sprAnimations) {
        if (!sprite) continue;
        kyx::Tweens::Fade(
            &sprite->gameObject(), [sprite] { return sprite->color.a; },
            [sprite](float a) { sprite->color.a = a; }, 1, 0.5f * totalAnimationTime);
    }
}

void ConsoleController::SetInteractiveOn() {
    interactive = true;
    goingUp = false;
}

void ConsoleController::Update() {
    if (!goingUp || totalAnimationTime <= 0) return;
    const float dt = static_cast<float>(kyx::Time::deltaTime());
    // The speed scales with the target, so lights of different levels fill in the same time:
    // target 1 over a total of 2 s gains 1 per second, or 0.02 in a 0.02 s frame. The cap stops
    // the last step from overshooting.
    auto rise = [&](PropLight* light, float target) {
        if (!light) return;
        const float next = light->intensity + target / (0.5f * totalAnimationTime) * dt;
        light->intensity = next >= target ? target : next;
    };
    rise(light1, targetIntensity1);
    rise(light2, targetIntensity2);
}
