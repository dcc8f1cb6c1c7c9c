/*
 * Walks an object's position or scale through a list of targets, one eased leg after another.
 * Starting a leg records the start time, start value, distance and realSpeed; Update turns elapsed
 * time into a fraction of the distance, and the target's curve turns that into a value. On arrival
 * the event is raised, then the walk rests for the target's delay and may go on by itself.
 * actualPosition is the current target's index, and a done flag (finalPosition or finalScale)
 * tells travel from rest. MoveToNextPoint clears that flag, which is how Update learns that a
 * listener moved on.
 */
#include "src/presentation/kit/ObjectMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"

using kyx::Ease;
using kyx::Vector3;

namespace {

constexpr float kArrived = 0.00001f;

float Distance(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

float Now() {
    return static_cast<float>(kyx::Time::time());
}

float Fraction(float now, float startTime, float realSpeed, float startDistance) {
    // A leg of length 0 is over at once.
    if (startDistance <= 0) return 1;
    // Started at 10 s with realSpeed 4 and distance 16, the fraction at 12 s is 2 * 4 / 16 = 0.5.
    return std::clamp((now - startTime) * realSpeed / startDistance, 0.f, 1.f);
}

// A new target where the object stands now, with the curve and speed of the last one.
template <class Target>
void AppendTarget(std::vector<Target>& list, Vector3 Target::*field, Vector3 now) {
    // The delay and the warp flag are not copied; they keep their defaults.
    Target added;
    if (!list.empty()) {
        added.speed = list.back().speed;
        added.easingType = list.back().easingType;
        added.easingProperty = list.back().easingProperty;
    }
    added.*field = now;
    list.push_back(added);
}

// The eased value on the curve of the target at index (clamped into the list).
template <class Target>
float EaseOnTarget(const std::vector<Target>& list, int index, float start, float final, float t) {
    if (list.empty()) return 0;
    const Target& target = list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
    return HandleEasing(target.easingType, target.easingProperty, start, final, t);
}

}  // namespace

// Linear and Spring have a single curve each, so property makes no difference to them.
float HandleEasing(EasingType type, EasingProperty property, float start, float final, float t) {
    auto pick = [&](Ease in, Ease out, Ease inOut) {
        switch (property) {
            case EasingProperty::In:
                return kyx::Easing::Interpolate(in, start, final, t);
            case EasingProperty::Out:
                return kyx::Easing::Interpolate(out, start, final, t);
            case EasingProperty::InOut:
                return kyx::Easing::Interpolate(inOut, start, final, t);
        }
        return 0.f;
    };
    switch (type) {
        case EasingType::Linear:
            return kyx::Easing::Interpolate(Ease::Linear, start, final, t);
        case EasingType::Spring:
            return kyx::Easing::Interpolate(Ease::Spring, start, final, t);
        case EasingType::Cuadratic:
            return pick(Ease::InQuad, Ease::OutQuad, Ease::InOutQuad);
        case EasingType::Elastic:
            return pick(Ease::InElastic, Ease::OutElastic, Ease::InOutElastic);
        case EasingType::Bounce:
            return pick(Ease::InBounce, Ease::OutBounce, Ease::InOutBounce);
        case EasingType::Back:
            return pick(Ease::InBack, Ease::OutBack, Ease::InOutBack);
    }
    return 0;
}

// ---- LegWalk

void LegWalk::MoveToPoint(int _point) {
    // One less, because MoveToNextPoint steps on by one: MoveToPoint(0) sets -1 and lands on 0.
    // With 3 targets, MoveToPoint(5) also ends on 0.
    actualPosition = _point - 1;
    MoveToNextPoint();
}

void LegWalk::NextLeg(int legs) {
    startTime = Now();
    const int next = actualPosition + 1;
    actualPosition = next >= legs || next < 0 ? 0 : next;
}

void LegWalk::Progress(float now) {
    distCovered = (now - startTime) * realSpeed;
    fracJourney = Fraction(now, startTime, realSpeed, startDistance);
}

// arrived must be the caller's own done flag, passed by reference. It is set before the event, so
// when a listener calls MoveToPoint, MoveToNextPoint sets it back to false and that is what gets
// returned. Setting it after the event would cancel the listener's leg.
bool LegWalk::Arrive(float now, bool& arrived) {
    arrived = true;
    startCounter = now;
    OnFinalPosition.Invoke(actualPosition);
    return arrived;
}

void LegWalk::GoOnAfter(float now, float delay) {
    // With delay 0 this already holds on the arrival frame.
    if (autoGoToNextPoint && now - startCounter >= delay) MoveToNextPoint();
}

// ---- ObjectMovement

void ObjectMovement::Awake() {
    rect_ = gameObject().GetComponent<kyx::RectTransform>();
}

void ObjectMovement::Start() {
    // The list is filled after the component is added, so the first leg waits for it.
    started_ = true;
    BeginLeg();
}

// Enabling again later restarts the leg to the same target from where the object stands.
void ObjectMovement::OnEnable() {
    if (started_) BeginLeg();
}

Vector3 ObjectMovement::CurrentPosition() const {
    if (transformType == TransformType::uiElement && rect_)
        return {rect_->anchoredPosition.x, rect_->anchoredPosition.y, transform().localPosition.z};
    if (positionType == PositionType::globalPosition) return transform().position();
    return transform().localPosition;
}

// Must mirror CurrentPosition, since legs start from what that reads and arrival by distance is
// measured with it.
void ObjectMovement::SetCurrentPosition(Vector3 p) {
    if (transformType == TransformType::uiElement && rect_) {
        rect_->anchoredPosition = {p.x, p.y};
        transform().localPosition.z = p.z;
    } else if (positionType == PositionType::globalPosition) {
        transform().SetPosition(p);
    } else {
        transform().localPosition = p;
    }
}

// finalPosition is not touched, so an object at rest stays at rest.
void ObjectMovement::BeginLeg() {
    if (objectPositions.empty()) return;
    actualPosition = std::clamp(actualPosition, 0, static_cast<int>(objectPositions.size()) - 1);
    startTime = Now();
    startPosition = CurrentPosition();
    const ObjectPosition& target = objectPositions[static_cast<size_t>(actualPosition)];
    startDistance = Distance(startPosition, target.finalPos);
    // The leg lasts 1 / speed seconds whatever its length: 10 units at speed 2 give realSpeed 20
    // and 0.5 s.
    realSpeed = target.speed * startDistance;
}

void ObjectMovement::MoveToNextPoint() {
    if (objectPositions.empty()) return;
    finalPosition = false;
    NextLeg(static_cast<int>(objectPositions.size()));
    startPosition = CurrentPosition();
    const ObjectPosition& target = objectPositions[static_cast<size_t>(actualPosition)];
    startDistance = Distance(startPosition, target.finalPos);
    // A scene object takes 5 / speed seconds whatever the distance: 10 units at speed 2 give
    // realSpeed 4 and 2.5 s. A UI element covers 40 * speed units a second, so longer legs take
    // longer.
    realSpeed =
        transformType == TransformType::uiElement ? 40 * target.speed : startDistance * target.speed / 5;
}

void ObjectMovement::AddCurrentPosition() {
    AppendTarget(objectPositions, &ObjectPosition::finalPos, CurrentPosition());
}

float ObjectMovement::HandleEasing(float _start, float _final, float _t) const {
    return EaseOnTarget(objectPositions, actualPosition, _start, _final, _t);
}

void ObjectMovement::Update() {
    if (objectPositions.empty()) return;
    const float now = Now();
    const ObjectPosition& target = objectPositions[static_cast<size_t>(
        std::clamp(actualPosition, 0, static_cast<int>(objectPositions.size()) - 1))];
    if (!finalPosition) {
        Progress(now);
        xPos = HandleEasing(startPosition.x, target.finalPos.x, fracJourney);
        yPos = HandleEasing(startPosition.y, target.finalPos.y, fracJourney);
        Vector3 current = CurrentPosition();
        // In world mode the leg ends by its time; otherwise by standing on the target, which a
        // target differing only in z never does (z does not travel).
        bool reached =
            transformType != TransformType::uiElement && positionType == PositionType::globalPosition
                ? fracJourney >= 1
                : Distance(current, target.finalPos) < kArrived;
        if (!reached) {
            // Outside world mode a warp counts as an arrival on the next frame, since reached was
            // worked out before the move.
            SetCurrentPosition(target.warpToThisPosition ? target.finalPos : Vector3{xPos, yPos, current.z});
            return;
        }
        // A listener has begun another leg, so this one's delay no longer applies.
        if (!Arrive(now, finalPosition)) return;
    }
    // Looked up again rather than through target, which dangles if a listener appended to the list
    // and its storage moved.
    GoOnAfter(now, static_cast<float>(objectPositions[static_cast<size_t>(actualPosition)].delay));
}

// ---- ObjectScaling

void ObjectScaling::Start() {
    started_ = true;
    Restart();
}

void ObjectScaling::OnEnable() {
    if (started_) Restart();
}

// Goes back to the first scale on every enable, unlike ObjectMovement, which takes up its current
// target.
void ObjectScaling::Restart() {
    actualPosition = -1;
    MoveToNextPoint();
}

void ObjectScaling::MoveToNextPoint() {
    if (objectScales.empty()) return;
    finalScale = false;
    NextLeg(static_cast<int>(objectScales.size()));
    startScale = transform().localScale;
    const ObjectScales& target = objectScales[static_cast<size_t>(actualPosition)];
    startDistance = Distance(startScale, target.finalScale);
    realSpeed = startDistance * target.speed / 5;
}

void ObjectScaling::AddCurrentPosition() {
    AppendTarget(objectScales, &ObjectScales::finalScale, transform().localScale);
}

float ObjectScaling::HandleEasing(float _start, float _final, float _t) const {
    return EaseOnTarget(objectScales, actualPosition, _start, _final, _t);
}

void ObjectScaling::Update() {
    // Restart on an empty list leaves actualPosition at -1; scales added later wait until a leg is
    // started.
    if (objectScales.empty() || actualPosition < 0) return;
    const float now = Now();
    const ObjectScales& target = objectScales[static_cast<size_t>(actualPosition)];
    if (!finalScale) {
        Progress(now);
        xPos = HandleEasing(startScale.x, target.finalScale.x, fracJourney);
        yPos = HandleEasing(startScale.y, target.finalScale.y, fracJourney);
        zPos = HandleEasing(startScale.z, target.finalScale.z, fracJourney);
        // All three axes travel, so distance alone can decide the arrival.
        if (Distance(transform().localScale, target.finalScale) >= kArrived) {
            transform().localScale = target.warpToThisScale ? target.finalScale : Vector3{xPos, yPos, zPos};
            return;
        }
        if (!Arrive(now, finalScale)) return;
    }
    GoOnAfter(now, objectScales[static_cast<size_t>(actualPosition)].delay);
}
