/*
 * Four ways of fading a UI element or sprite, each driven by a flag that callers flip and a
 * per-frame or fixed-tick update that moves the alpha. The eased fade computes alpha from the time
 * since the last flip, through pointers its subclasses aim at their own component. The canvas
 * group fade steps a fixed amount per tick and deactivates its object once out, the disabling fade
 * destroys its object, and the colour fader closes on its target by a share of the gap.
 */
#include "src/presentation/kit/AlphaFades.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "src/presentation/kit/Components.h"

namespace {

float Now() {
    return static_cast<float>(kyx::Time::time());
}

float Ease(float from, float to, float t) {
    return kyx::Easing::Interpolate(kyx::Ease::InOutQuad, from, to, t);
}

}  // namespace

// ---- eased fades

void EasedAlphaFade::TurnOnAlpha() {
    // A repeated call must not reset startTime, or a running fade would begin again.
    if (active) return;
    active = true;
    startTime = Now();
}

void EasedAlphaFade::TurnOffAlpha() {
    if (!active) return;
    active = false;
    startTime = Now();
}

void EasedAlphaFade::Start() {
    TakeTarget();
    if (startInitialized) TurnOnAlpha();
}

void EasedAlphaFade::Update() {
    if (!TakeTarget()) return;
    const float now = Now();
    distCovered = (now - startTime) * speed;
    // The fade lasts finalAlpha / speed seconds: 0.5 at speed 2 takes 0.25 s. A finalAlpha of 0
    // counts as finished, which avoids dividing by zero.
    fracJourney = finalAlpha > 0 ? std::clamp(distCovered / finalAlpha, 0.f, 1.f) : 1.f;
    float& alpha = *alpha_;
    const bool showing = active;
    if (alpha != (showing ? finalAlpha : 0.f)) {
        // Each way restarts from its own end, whatever the alpha was.
        alpha = showing ? Ease(0, finalAlpha, fracJourney) : Ease(finalAlpha, 0, fracJourney);
        if (activeRaycast && hits_) *hits_ = showing;
    } else if (loop) {
        // With the end value reached, a looping fade flips direction and times the way back from
        // now.
        active = !showing;
        startTime = now;
    }
}

bool AlphaFade::TakeTarget() {
    if (!image) image = gameObject().GetComponent<kyx::Image>();
    if (!image) return false;
    alpha_ = &image->color.a;
    hits_ = &image->raycastTarget;
    return true;
}

bool AlphaFadeCanvasGroup::TakeTarget() {
    if (!canvasGroup) canvasGroup = gameObject().GetComponent<kyx::CanvasGroup>();
    if (!canvasGroup) return false;
    alpha_ = &canvasGroup->alpha;
    hits_ = &canvasGroup->blocksRaycasts;
    return true;
}

// Leaves hits_ alone, as only the alpha is taken from a sprite.
bool AlphaFadeSpriteRend::TakeTarget() {
    if (!image) image = gameObject().GetComponent<kyx::SpriteRenderer>();
    if (!image) return false;
    alpha_ = &image->color.a;
    return true;
}

// ---- tick fade

void CanvasGroupFade::Start() {
    // The template's flags are set after the component is added.
    canvasGroup = GetOrAddComponent<kyx::CanvasGroup>(gameObject());
    outlines = ComponentsInChildren<kyx::Outline>(gameObject());
    if (startTransparent) {
        actualAlpha = 0;
        isTransparent = true;
        canvasGroup->alpha = 0;
    } else {
        actualAlpha = 1;
    }
}

void CanvasGroupFade::SetOutlines(bool on) {
    for (kyx::Outline* outline : outlines)
        if (outline) outline->SetEnabled(on);
}

// Restarts the delay, but does not reactivate an object that a finished fade-out has switched off;
// the caller has to do that.
void CanvasGroupFade::TurnOn() {
    isTransparent = false;
    _delayTurnOn = 0;
}

void CanvasGroupFade::TurnOff() {
    if (!gameObject().activeInHierarchy()) return;
    isTransparent = true;
    _delayTurnOn = 0;
    SetOutlines(false);
}

// Leaves actualAlpha as it is, so the next step of a running fade overwrites this value.
void CanvasGroupFade::UpdateCanvasAlpha(float newAlpha) {
    if (canvasGroup) canvasGroup->alpha = newAlpha;
}

void CanvasGroupFade::FixedUpdate() {
    if (isTransparent) {
        if (actualAlpha <= 0) return;  // already out: the object stays as it is
        actualAlpha = std::max(0.f, actualAlpha - speed);
        canvasGroup->alpha = actualAlpha;
        // The exact comparison holds because std::max clamps the last step to 0.
        if (actualAlpha == 0) gameObject().SetActive(false);
        return;
    }
    if (actualAlpha >= 1) return;
    // The delay counts ticks: with delayTurnOn at 10, the alpha first rises on the eleventh.
    if (_delayTurnOn < delayTurnOn) {
        ++_delayTurnOn;
        return;
    }
    actualAlpha = std::min(1.f, actualAlpha + speed);
    canvasGroup->alpha = actualAlpha;
    if (actualAlpha >= 1) SetOutlines(true);
}

// ---- fade and destroy

void CanvasGroupDisable::Disable() {
    running_ = true;
    elapsed_ = 0;
}

void CanvasGroupDisable::Update() {
    if (!running_) return;
    // Tested before the alpha is written, so 1 - elapsed_ / kDuration stays above 0 and the object
    // goes one update after time runs out.
    if (elapsed_ >= kDuration) {
        running_ = false;
        kyx::GameObject::Destroy(&gameObject());
        return;
    }
    if (auto* group = gameObject().GetComponent<kyx::CanvasGroup>()) group->alpha = 1 - elapsed_ / kDuration;
    elapsed_ += static_cast<float>(kyx::Time::deltaTime());
}

// ---- colour fader

void ColorFader::Start() {
    if (!rend) rend = gameObject().GetComponent<kyx::Image>();
    if (!rend) return;
    noOpacity = rend->color;
    noOpacity.a = 0;
    fullOpacity = rend->color;
    fullOpacity.a = maximumOpacity;
    rend->color = active ? fullOpacity : noOpacity;
}

void ColorFader::Update() {
    if (!rend) return;
    // At fadeSpeed 5 and a 0.02 s frame, t is 0.1, a tenth of the remaining gap; the clamp stops a
    // long frame from overshooting.
    float t = std::clamp(fadeSpeed * static_cast<float>(kyx::Time::deltaTime()), 0.f, 1.f);
    rend->color = kyx::Color::Lerp(rend->color, active ? fullOpacity : noOpacity, t);
}
