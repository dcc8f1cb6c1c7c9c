/*
 * Keeps the flags that events set apart from the blend levels that Update moves toward them, so a
 * highlight can turn back midway without a jump.
 */
#pragma once
// Pointer highlights: a menu entry's text lit while selected or current, and an image tinted while
// the pointer is over it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"

namespace kyx {
class Image;
class Text;
}  // namespace kyx

// The pointer handlers only change the event system's selection; isSelected itself is written by
// OnSelect, OnDeselect and Start.
class HighLightText : public kyx::Component,
                      public kyx::IPointerEnterHandler,
                      public kyx::IPointerExitHandler,
                      public kyx::ISelectHandler,
                      public kyx::IDeselectHandler {
  public:
    // Keeps the text lit without a selection; this class only reads it.
    bool isCurrentArea = false;
    kyx::Text* title = nullptr;
    bool isSelected = false;
    float _color = 0;
    kyx::Color colorNormal{0.53f, 0.53f, 0.53f, 1};
    kyx::Color colorHighlight{1, 1, 1, 1};

    void Start() override;
    void Update() override;
    void OnPointerEnter(kyx::PointerEventData&) override;
    void OnPointerExit(kyx::PointerEventData&) override;
    void OnSelect() override { isSelected = true; }
    void OnDeselect() override { isSelected = false; }
};

class MouseOverHighLight : public kyx::Component,
                           public kyx::IPointerEnterHandler,
                           public kyx::IPointerExitHandler {
  public:
    kyx::Image* targetGraphic = nullptr;
    // Overwritten in Start with the image's colour when there is an image.
    kyx::Color normalColor;
    kyx::Color highlightedColor{1, 1, 1, 1};
    // Blend change per second: 10 takes 0.1 s from one end to the other.
    float changeSpeed = 10;
    bool mouseOver = false;
    float t = 0;

    void Start() override;
    void Update() override;
    void OnPointerEnter(kyx::PointerEventData&) override { mouseOver = true; }
    void OnPointerExit(kyx::PointerEventData&) override { mouseOver = false; }
};
