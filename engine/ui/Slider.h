/*
 * Keeps the value private in both widgets, so that each change goes through Set and the visuals
 * follow it. The public setters differ only in whether onValueChanged is raised. The rectangles,
 * direction and range are open fields: writing one redraws nothing until the next change of value
 * or a call to UpdateVisuals.
 */
#pragma once
// A slider (a value between min and max, set by pressing or dragging along its track) and a
// scroll bar (a handle of a given size sliding along its track, value 0..1).
#include "engine/ui/Selectable.h"

namespace kyx {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    // Either rectangle may be null and is then left out of the drawing.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    // Values of n beyond 0..1 do no harm, since Set limits the result to the range: on a range of
    // 10 to 20, n = 0.25 sets 12.5, or a whole number when wholeNumbers is on.
    void SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, n)); }

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void OnMove(MoveDirection d) override;
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    void UpdateFromPointer(const PointerEventData& e);
    float value_ = 0;
};

class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::BottomToTop;
    // Below 2 the bar slides freely; from 2 upwards it counts the stops, both ends included.
    int numberOfSteps = 0;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);

    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData&) override {}
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    void UpdateFromPointer(const PointerEventData& e);
    // The size is the handle's share of the track, 0..1, so the handle starts out covering a fifth
    // of it.
    float value_ = 0, size_ = 0.2f;
};

}  // namespace kyx
