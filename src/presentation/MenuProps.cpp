/*
 * Small behaviours for animated scene props: spinning and bobbing, clicks with a cooldown, a
 * pausable rotator, a light that follows a mover's stops, and a climb that starts over. Each
 * component keeps its own state and works either per frame in Update or through a timed sequence
 * that undoes an earlier change. They reach their neighbours through GetComponent or pointers and
 * do nothing when one is absent.
 */
#include "src/presentation/MenuProps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "src/presentation/AlphaFades.h"
#include "src/presentation/ObjectMovement.h"
#include "src/presentation/effects/CameraEffects.h"

using namespace kyx;

// ---- icosphere

void icosphere::Start() {
    GenericRotator::Start();
    origYPos = transform().localPosition.y;
    speed = origSpeed = random.Range(-30.f, 30.f);
    displacement = random.Range(0.f, 1.f);
}

void icosphere::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    // A clicked speed eases back by a share of the remaining gap: from 110 toward 10 with dt 0.02,
    // the step is 4 percent of 100, giving 106. The cap of 1 stops a frame longer than half a
    // second from overshooting.
    if (std::fabs(speed - origSpeed) > 0.01f)
        speed += (origSpeed - speed) * std::min(1.f, 2 * dt);
    else
        speed = origSpeed;
    GenericRotator::Update();
    transform().localPosition.y = origYPos + travel * std::sin(timeSoFar + displacement);
}

void icosphere::OnPointerClick(PointerEventData&) {
    speed = random.Range(-1.f, 1.f) < 0 ? -kClickSpeed : kClickSpeed;
}

// ---- InteractiveObject

void InteractiveObject::OnPointerClick(PointerEventData&) {
    if (!interactive) return;
    // The lock is set before the event goes out, so a listener that causes another click cannot
    // start a second cooldown.
    interactive = false;
    StartSequence(EnableAfterAnimation());
    onClickEvent.Invoke();
}

Sequence InteractiveObject::EnableAfterAnimation() {
    co_await WaitForSeconds(animationTime);
    EnableInteractivity();
}

// ---- TurbinaController

void TurbinaController::StopRotating(float seconds) {
    // A stop during a running pause is ignored: it neither lengthens the pause nor starts a second
    // timer.
    if (!rotator || !rotator->enabled()) return;
    rotator->SetEnabled(false);
    StartSequence(StartAfter(seconds));
}

Sequence TurbinaController::StartAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    StartRotating();
}

void TurbinaController::Accelerate(float seconds) {
    if (!accelerator) return;
    Vector3 to = accelerator->transform().localEulerAngles;
    to.z += angleToAccelerate;
    // OutBack swings a little past the target angle before settling on it.
    Tweens::Rotate(accelerator, to, seconds).SetEase(Ease::OutBack);
}

void TurbinaController::StartRotating() {
    if (rotator) rotator->SetEnabled(true);
}

// ---- ShadowcellLight

void ShadowcellLight::OnEnable() {
    Listen();
}

// The mover may be added after the light: it is looked for again once everything has woken.
void ShadowcellLight::Start() {
    Listen();
}

void ShadowcellLight::Listen() {
    auto* mover = gameObject().GetComponent<ObjectMovement>();
    // Listen runs from both OnEnable and Start; a nonzero listener_ means it is already
    // registered, which prevents double fades.
    if (!mover || listener_) return;
    listener_ = mover->OnFinalPosition.AddListener([this](int point) {
        auto* fader = gameObject().GetComponent<AlphaFadeSpriteRend>();
        if (!fader) return;
        if (point == 1) fader->TurnOnAlpha();
        if (point == 0) fader->TurnOffAlpha();
    });
}

void ShadowcellLight::OnDisable() {
    if (auto* mover = gameObject().GetComponent<ObjectMovement>(); mover && listener_)
        mover->OnFinalPosition.RemoveListener(listener_);
    // Zeroing the handle lets the next OnEnable register again.
    listener_ = 0;
}

// ---- ResetHelicopterPosition

void ResetHelicopterPosition::Start() {
    startPos = transform().localPosition;
}

void ResetHelicopterPosition::Update() {
    if (!trailsActive) {
        trailsActive = true;
        for (TrailRenderer* trail : trails)
            if (trail) trail->time = kTrailSeconds;
    }
    if (transform().localPosition.y > maxYPosition) {
        trailsActive = false;
        // The trails are cut before the jump so that no streak is drawn from the top back to the
        // start; the next Update restores their length.
        for (TrailRenderer* trail : trails)
            if (trail) trail->time = 0;
        transform().localPosition = startPos;
    }
}
