/*
 * Scrolls a content rectangle inside a view by drag, wheel and scroll bars, with optional inertia
 * and elastic edges. Input handlers move the content's anchoredPosition, and LateUpdate then
 * springs or coasts it, estimates the velocity of a drag, and updates the bars and listeners if
 * anything changed. The methods share viewBounds_ and contentBounds_, both in canvas units, so
 * UpdateBounds has to run after a move and before the bounds are used. Bar movements come back
 * through SetNormalizedPositionAxis, while the bars themselves are updated without notifying,
 * which prevents a loop.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace kyx {
namespace {
// Resistance grows with the overshoot, and the result stays below viewSize: an overshoot of 100 in
// a view of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign of over is kept.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring step. The velocity is read and written back, so the caller has to
// carry it from frame to frame. The floor on smoothTime avoids a division by zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True once the step has reached or passed the target from the side it started on; it then
    // snaps to the target and stops, so the spring doesn't swing through.
    if ((original - current > 0) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0;
    }
    return out;
}

float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
[[maybe_unused]] float Axis(const Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float MinOf(const Rect& r, int a) {
    return a == 0 ? r.x : r.y;
}
float SizeOf(const Rect& r, int a) {
    return a == 0 ? r.width : r.height;
}
}  // namespace

RectTransform* ScrollRect::viewRect() {
    return viewport ? viewport : RectTransform::Of(&gameObject());
}

// Scroll bars may be set after the view starts: bind whichever is set now.
void ScrollRect::BindScrollbars() {
    if (horizontalScrollbar != boundHorizontal_) {
        // The old bar has to let go of its listener first, or it would go on moving this content.
        // It is dereferenced here, so it must still exist when the field is changed.
        if (boundHorizontal_) boundHorizontal_->onValueChanged.RemoveListener(horizontalListener_);
        boundHorizontal_ = horizontalScrollbar;
        if (boundHorizontal_)
            horizontalListener_ = boundHorizontal_->onValueChanged.AddListener(
                [this](float v) { SetNormalizedPositionAxis(v, 0); });
    }
    if (verticalScrollbar != boundVertical_) {
        if (boundVertical_) boundVertical_->onValueChanged.RemoveListener(verticalListener_);
        boundVertical_ = verticalScrollbar;
        if (boundVertical_)
            verticalListener_ = boundVertical_->onValueChanged.AddListener(
                [this](float v) { SetNormalizedPositionAxis(v, 1); });
    }
}

void ScrollRect::Start() {
    BindScrollbars();
    UpdateBounds();
    // The starting point for the drag velocity and the change test in LateUpdate.
    prevPosition_ = content ? content->anchoredPosition : Vector2{};
}

// Without this a view disabled in mid-drag would come back still dragging or coasting.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

void ScrollRect::UpdateBounds() {
    if (!content) return;
    // Layout comes first, because the content's size may follow from its children. This makes each
    // call a full rebuild of the content's tree.
    LayoutRebuilder::RebuildTree(content);
    viewBounds_ = viewRect()->CanvasRect();
    Rect c = content->CanvasRect();
    // Content smaller than the view behaves as if it filled the view, placed by its pivot.
    for (int a = 0; a < 2; ++a) {
        float excess = SizeOf(viewBounds_, a) - SizeOf(c, a);
        // A content 100 high in a view of 300 with pivot.y 1 is extended 200 downwards, so its top
        // edge stays put. The bounds are thus never smaller than the view, which the edge tests in
        // CalculateOffset rely on.
        if (excess > 0) {
            float pivot = Axis(content->pivot, a);
            if (a == 0) {
                c.x -= excess * pivot;
                c.width = viewBounds_.width;
            } else {
                c.y -= excess * pivot;
                c.height = viewBounds_.height;
            }
        }
    }
    contentBounds_ = c;
}

// Returns the correction that would bring the content back to the edge after moving by delta, zero
// where it still covers the view. A view of 0 to 100 with content from 20 to 220 gives -20. Axes
// that don't scroll are left at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float mn = MinOf(contentBounds_, a) + Axis(delta, a), mx = mn + SizeOf(contentBounds_, a);
        float vmn = MinOf(viewBounds_, a), vmx = vmn + SizeOf(viewBounds_, a);
        if (mn > vmn)
            Axis(offset, a) = vmn - mn;
        else if (mx < vmx)
            Axis(offset, a) = vmx - mx;
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    if (!content) return;
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    // An unchanged position skips the layout rebuild in UpdateBounds.
    if (p == content->anchoredPosition) return;
    content->anchoredPosition = p;
    UpdateBounds();
}

Vector2 ScrollRect::LocalCursor(const PointerEventData& e) {
    Canvas* canvas = viewRect()->canvas();
    // Without a canvas the raw pointer position is used as it is.
    return canvas ? canvas->ScreenToCanvas(e.position) : e.position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // A left press stops content that is still coasting, even if no drag follows.
    if (e.button == PointerButton::Left) velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // Returning here leaves dragging_ false, so the OnDrag calls that follow are ignored too.
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    UpdateBounds();
    // From where the press began, so the content stays under the finger.
    PointerEventData atPress = e;
    atPress.position = e.pressPosition;
    pointerStart_ = LocalCursor(atPress);
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || e.button != PointerButton::Left || !content) return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so errors don't add up
    // and the content meets the pointer again after an overshoot.
    Vector2 delta = LocalCursor(e) - pointerStart_;
    Vector2 position = contentStart_ + delta;
    // The delta is relative to where the content is now, because the bounds were taken at that
    // position.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position = position + offset;
    // The position has just been pulled back to the edge; this lets part of the overshoot through
    // again. An offset of -100 in a view of 100 puts the content about 35.5 past the edge.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // The velocity is kept, and LateUpdate coasts on with it.
    if (e.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    Vector2 delta = e.scrollDelta;
    delta.y = -delta.y;
    // A view that scrolls one way takes the stronger of the two wheel directions, so a sideways
    // wheel also moves a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    // Wheel up shows what is above: the content moves down.
    Vector2 position = content->anchoredPosition + Vector2{-delta.x, delta.y} * scrollSensitivity;
    // Elastic content may pass the edge here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    BindScrollbars();
    if (!content) return;
    UpdateBounds();
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    // How far the content is out of bounds before this frame's motion.
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = content->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            // The axes are handled separately: one can spring back from its edge while the other
            // still coasts.
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(velocity, a);
                Axis(position, a) =
                    SmoothDamp(Axis(content->anchoredPosition, a),
                               Axis(content->anchoredPosition, a) + Axis(offset, a), speed, elasticity, dt);
                // Speeds under one unit per second count as rest, which lets the motion end
                // instead of fading for ever.
                if (std::fabs(speed) < 1) speed = 0;
                Axis(velocity, a) = speed;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.1, a speed of 1000 drops to 100 in a second.
                Axis(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(Axis(velocity, a)) < 1) Axis(velocity, a) = 0;
                Axis(position, a) += Axis(velocity, a) * dt;
            } else {
                Axis(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The stored offset is refreshed too, since the bar sizes below are computed from it.
            offset = CalculateOffset(position - content->anchoredPosition);
            position = position + offset;
        }
        SetContentPosition(position);
    }
    // Velocity is the movement since the last recorded position, blended in with weight dt * 10: a
    // frame of 0.02 s counts for 0.2. Holding the pointer still before release lets it decay, so
    // the content isn't thrown.
    if (dragging_ && inertia && dt > 0) {
        Vector2 v = (content->anchoredPosition - prevPosition_) * (1 / dt);
        float k = std::min(1.f, dt * 10);
        velocity = {Lerp(velocity.x, v.x, k), Lerp(velocity.y, v.y, k)};
    }
    if (!(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        content->anchoredPosition != prevPosition_) {
        // The bars are updated before listeners run, and the previous values are stored after
        // them, so a move made by a listener isn't reported again next frame.
        UpdateScrollbars(offset);
        onValueChanged.Invoke(normalizedPosition());
        prevPosition_ = content->anchoredPosition;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
    }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    Vector2 n = normalizedPosition();
    if (horizontalScrollbar) {
        // The handle shows the visible share and shrinks on overshoot: view 200, content 800 and
        // an offset of 40 give 160 / 800 = 0.2 instead of 0.25.
        float size = contentBounds_.width > 0
                         ? Clamp01((viewBounds_.width - std::fabs(offset.x)) / contentBounds_.width)
                         : 1;
        horizontalScrollbar->SetSize(size);
        // Notifying here would call back into SetNormalizedPositionAxis, which can move the
        // content and clear its velocity.
        horizontalScrollbar->SetValueWithoutNotify(n.x);
    }
    if (verticalScrollbar) {
        float size = contentBounds_.height > 0
                         ? Clamp01((viewBounds_.height - std::fabs(offset.y)) / contentBounds_.height)
                         : 1;
        verticalScrollbar->SetSize(size);
        verticalScrollbar->SetValueWithoutNotify(n.y);
    }
}

Vector2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        float hidden = SizeOf(contentBounds_, a) - SizeOf(viewBounds_, a);
        float vmn = MinOf(viewBounds_, a), cmn = MinOf(contentBounds_, a);
        // 0 is the left or bottom end and 1 the right or top. Content of 800 in a view of 200
        // whose low edge lies 150 before the view's gives 150 / 600 = 0.25. Overshoot goes outside
        // 0 to 1. With nothing hidden the division is skipped.
        Axis(out, a) = hidden <= 0 ? (vmn > cmn ? 1.f : 0.f) : (vmn - cmn) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPositionAxis(v.x, 0);
    SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    if (!content) return;
    UpdateBounds();
    float hidden = SizeOf(contentBounds_, axis) - SizeOf(viewBounds_, axis);
    // The inverse of normalizedPosition: 0.25 of 600 hidden puts the content's low edge 150 before
    // the view's. The value isn't clamped.
    float wantMin = MinOf(viewBounds_, axis) - value * hidden;
    float shift = wantMin - MinOf(contentBounds_, axis);
    Vector2 scale = content->CanvasScale();
    float k = axis == 0 ? scale.x : scale.y;
    if (k != 0) shift /= k;
    // Tiny shifts are dropped, which spares a rebuild and keeps the velocity. A real jump clears
    // it, so inertia doesn't carry the content away from the chosen position.
    if (std::fabs(shift) > 0.01f) {
        Vector2 p = content->anchoredPosition;
        Axis(p, axis) += shift;
        content->anchoredPosition = p;
        UpdateBounds();
        velocity = {};
    }
}

}  // namespace kyx
