/*
 * Converts between a pointer position, a stored value and the anchors of the fill and handle
 * rectangles. Presses and drags become a fraction of the track, then pass through SetValue into
 * Set, which limits the value, moves the visuals and raises the event, in that order. Direction is
 * split into an axis and a reversed flag, so the same arithmetic serves all four directions.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kyx {
namespace {
int AxisOf(SliderDirection d) {
    return (d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft) ? 0 : 1;
}
// Canvas coordinates grow to the right and upwards, so the two directions that run against them
// are the reversed ones.
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// Position of the pointer along the track rectangle, 0..1 in the slider's direction.
float TrackFraction(RectTransform* track, const PointerEventData& e, SliderDirection d) {
    Canvas* canvas = track->canvas();
    if (!canvas) return 0;
    Vector2 p = canvas->ScreenToCanvas(e.position);
    Rect r = track->CanvasRect();
    int axis = AxisOf(d);
    float len = axis == 0 ? r.width : r.height;
    if (len <= 0) return 0;
    float f = Clamp01(((axis == 0 ? p.x - r.x : p.y - r.y)) / len);
    return Reversed(d) ? 1 - f : f;
}

void SetAnchorsAlong(RectTransform* rt, int axis, float from, float to) {
    if (!rt) return;
    if (axis == 0) {
        rt->anchorMin.x = from;
        rt->anchorMax.x = to;
    } else {
        rt->anchorMin.y = from;
        rt->anchorMax.y = to;
    }
}
}  // namespace

// ---- Slider

float Slider::normalizedValue() const {
    // The equal-range test avoids dividing by zero. The clamp matters when the range is changed
    // after the value was set.
    return maxValue == minValue ? 0 : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger one for a range that
    // runs downwards.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // Redrawn even when the value is unchanged, because the public range, direction or
        // rectangles may have changed since.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::Start() {
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int axis = AxisOf(direction);
    float n = normalizedValue();
    bool rev = Reversed(direction);
    // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The handle has both anchors
    // at one point, 0.3 or 0.7.
    if (fillRect) SetAnchorsAlong(fillRect, axis, rev ? 1 - n : 0, rev ? 1 : n);
    if (handleRect) SetAnchorsAlong(handleRect, axis, rev ? 1 - n : n, rev ? 1 - n : n);
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    // The handle's anchors are fractions of its parent, so the pointer is measured in that same
    // rectangle. The fill's parent and then the slider itself stand in when there is none.
    RectTransform* track = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                           : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                                  : RectTransform::Of(&gameObject());
    SetNormalizedValue(TrackFraction(track, e, direction));
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base method returns nothing about whether it accepted the press, so the same conditions
    // are tested again.
    if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

void Slider::OnMove(MoveDirection d) {
    if (!IsInteractable()) return;
    // A tenth of the range for each key press, so 0 to 50 moves by 5.
    float step = wholeNumbers ? 1 : (maxValue - minValue) * 0.1f;
    bool horizontal = AxisOf(direction) == 0;
    if (horizontal && (d == MoveDirection::Left || d == MoveDirection::Right))
        SetValue(value_ + ((d == MoveDirection::Right) != Reversed(direction) ? step : -step));
    else if (!horizontal && (d == MoveDirection::Up || d == MoveDirection::Down))
        SetValue(value_ + ((d == MoveDirection::Up) != Reversed(direction) ? step : -step));
    else
        Selectable::OnMove(d);
}

// ---- Scrollbar

void Scrollbar::Set(float v, bool notify) {
    v = Clamp01(v);
    // Snaps to evenly spaced stops, both ends included: with 5 steps, 0.3 becomes round(1.2) / 4 =
    // 0.25. One step or fewer leaves the value continuous, as the division needs at least two.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (v == value_) {
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::Start() {
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    if (!handleRect) return;
    int axis = AxisOf(direction);
    // The handle's near edge travels only the part of the track it does not cover: with size 0.2
    // and value 0.5 it spans 0.4 to 0.6, and value 1 ends exactly at 1.
    float start = value_ * (1 - size_);
    if (Reversed(direction))
        SetAnchorsAlong(handleRect, axis, 1 - start - size_, 1 - start);
    else
        SetAnchorsAlong(handleRect, axis, start, start + size_);
}

void Scrollbar::UpdateFromPointer(const PointerEventData& e) {
    RectTransform* track =
        handleRect && handleRect->parentRect() ? handleRect->parentRect() : RectTransform::Of(&gameObject());
    float f = TrackFraction(track, e, direction);
    // The handle's centre follows the pointer.
    float free = 1 - size_;
    // Inverse of the start computed in UpdateVisuals: with size 0.2, a pointer at 0.5 gives (0.5 -
    // 0.1) / 0.8 = 0.5. Near the ends the result leaves 0..1 and Set clamps it. A handle as long
    // as the track has no room to move, so the value is 0.
    SetValue(free <= 0 ? 0 : (f - size_ / 2) / free);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) UpdateFromPointer(e);
}

}  // namespace kyx
