/*
 * Joins the drag and wheel event handlers to the per-frame LateUpdate in one component, with the
 * state of a drag in progress held in private fields between calls. Content, viewport and scroll
 * bars are plain pointers that start null and are set from outside. Reading or setting the scroll
 * position works on both axes at once or on one, where axis 0 is horizontal and 1 is vertical.
 */
#pragma once
// A scroll view: the content moves inside the viewport by dragging and the wheel, springs back
// past its edges (elastic), or stops at them (clamped), and glides on after a drag (inertia).
#include "engine/core/Math.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: its own rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30;  // canvas units per wheel step
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    Vector2 velocity;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    // Asks for the position on both axes and keeps one, so a caller that needs both should call
    // normalizedPosition once.
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }
    // Clears the speed only: the content stays where it is, and a drag in progress still counts as
    // dragging.
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

  private:
    RectTransform* viewRect();
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    Vector2 LocalCursor(const PointerEventData& e);

    Rect viewBounds_, contentBounds_;
    Vector2 pointerStart_, contentStart_, prevPosition_;
    Rect prevViewBounds_, prevContentBounds_;
    bool dragging_ = false;
    void BindScrollbars();
    // Held apart from the public scroll bar pointers, which can be reassigned at any time, so the
    // two pairs can differ. The listener numbers below go with these bound bars.
    Scrollbar* boundHorizontal_ = nullptr;
    Scrollbar* boundVertical_ = nullptr;
    int horizontalListener_ = 0, verticalListener_ = 0;
};

}  // namespace kyx
