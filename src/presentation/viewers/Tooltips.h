#pragma once
// Two more ways the screen explains itself: the side tooltip, a message that slides in from the
// left edge after a delay, stays for its time (or until it is pressed) and slides out to go; and
// the mouse-over tooltip, an object shown while the pointer is over its element. ToolTipManager
// (one per scene) makes the side tooltips.
#include <string>

#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"

namespace kyx {
class Canvas;
class Text;
}  // namespace kyx

class MouseOverToolTip;
class ObjectMovement;
class SideToolTip;

class ToolTipManager : public kyx::Component {
  public:
    static inline ToolTipManager* instance = nullptr;
    // The manager with its side tooltips' place on canvas.
    static ToolTipManager* Create(kyx::Canvas& canvas);

    // The template: builds one side tooltip under the manager.
    SideToolTip* (*sideToolTip)(kyx::GameObject& parent) = nullptr;

    // A side tooltip that shows after startDelay seconds for duration seconds (0: until pressed).
    SideToolTip* CreateSideToolTip(const std::string& title, const std::string& description, float duration,
                                   float startDelay);

    void Awake() override;
    void OnDestroy() override;
};

class SideToolTip : public kyx::Component, public kyx::IPointerDownHandler {
  public:
    // Where it stands shown (point 0) and hidden off the left edge (point 1), in anchored units.
    static constexpr float kShownX = 12, kHiddenX = -420;
    // A press makes it leave this long after.
    static constexpr float kLeaveAfterPress = 0.1f;

    kyx::Text* title = nullptr;
    kyx::Text* description = nullptr;
    ObjectMovement* objectMovement = nullptr;
    bool showing = false;
    float startTime = 0, duration = 0, startDelayTime = 0, startDelayDuration = 0;

    void Initialize(const std::string& titleText, const std::string& descriptionText, float messageDuration,
                    float startDelay);
    // The mover's arrival: at the hidden point, a shown tooltip goes.
    void FinalPosition(int point);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(kyx::PointerEventData& e) override;

  private:
    // The panel as tall as its text shows at the window's scale, which wraps it as drawn.
    void FitToText();
    int listener_ = -1;
};

// A mouse-over tooltip on element: a small label with the key's text just above it, hidden until
// the pointer is over the element.
MouseOverToolTip* AttachMouseOverToolTip(kyx::GameObject& element, const std::string& key);

class MouseOverToolTip : public kyx::Component,
                         public kyx::IPointerEnterHandler,
                         public kyx::IPointerExitHandler {
  public:
    static constexpr float kEdgeMargin = 4;
    kyx::GameObject* toolTip = nullptr;

    void OnPointerEnter(kyx::PointerEventData& e) override;
    void OnPointerExit(kyx::PointerEventData& e) override;
    // An element that goes while hovered takes its tooltip along.
    void OnDisable() override;

  private:
    void KeepOnCanvas();
    float shift_ = 0;
};
