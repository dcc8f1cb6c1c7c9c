#pragma once
// Small reusable UI components of the menus, dialogs and match screen, each configured where it
// is placed: a swipeable page carousel, a hover-and-select panel, a pointer relay with click-time
// and hold detection, a scroll view that differs on touch devices and computers, an animated
// rounded button, an automatic scroller, a sliding panel, an Enter relay for text fields,
// localisers of dropdown options and fixed substrings, a tap-to-dismiss overlay, a shrink to the
// parent's width and a grid's columns fitted to its width.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class Button;
class Dropdown;
class Image;
class Outline;
class RectTransform;
class Text;

class CarouselView : public Selectable {
  public:
    std::vector<RectTransform*> images;  // one per page
    RectTransform* view_window = nullptr;
    bool canSwipe = false;
    float image_width = 0;
    float lerpTimer = 0, lerpPosition = 0, mousePositionStartX = 0, mousePositionEndX = 0, dragAmount = 0,
          screenPosition = 0, lastScreenPosition = 0;
    float image_gap = 30;
    int swipeThrustHold = 30;
    int current_index = 0;
    Button* prevBtn = nullptr;
    Button* nextBtn = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void GoToIndex(int value);
    void GoToIndexSmooth(int value);
    void GoToPrevious() { GoToIndexSmooth(current_index - 1); }
    void GoToNext() { GoToIndexSmooth(current_index + 1); }
    void OnSwipeComplete();

  private:
    void PlacePages();
};

class SelectablePanel : public Selectable, public IPointerClickHandler {
  public:
    Color baseColor{1, 1, 1, 0}, hoverColor{1, 1, 1, 0.4f}, selectedColor{1, 1, 1, 0.8f};
    Image* backImg = nullptr;
    bool mockSelected = false, mockHovered = false;
    UIEvent<SelectablePanel*> OnMouseEnterEvent, OnMouseExitEvent, OnMouseClickEvent;

    virtual bool Selected() const { return mockSelected; }
    virtual bool Hovered() const { return mockHovered; }
    virtual void SetHovered(bool on) { mockHovered = on; }
    virtual void SetSelectedInternally(bool on) { mockSelected = on; }
    virtual void HighlightNone();
    virtual void HighlightHovered();
    virtual void HighlightSelected();
    void Disable() { gameObject().SetActive(false); }

    void Awake() override;
    void Update() override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
};

class UIClickHandler : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<> mouseEnter, mouseExit, mouseBtnPressed, mouseBtnReleased, leftClick, middleClick, rightClick,
        mouseBtnHold;
    static inline UIClickHandler* mouseInitObj = nullptr;
    static inline Vector2 mouseInitPos;
    static inline double mouseInitTime = 0;
    static inline SequenceHandle holdWait;
    static constexpr double clickTimeLimit = 0.5;

    void OnPointerHold() { mouseBtnHold.Invoke(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDestroy() override;

  private:
    Sequence HoldWait();
    void StopHold();
};

class MultiplatformScrollRect : public ScrollRect {
  public:
    bool restartScrollOnStart = false;
    void Start() override;
    void OnEnable() override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

  private:
    bool DragsReachIt() const;
};

class RoundedButton : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    bool isEnabled = true, oldIsEnabled = true;
    Text* title = nullptr;
    Image* icon = nullptr;
    Outline* outline = nullptr;
    Image* image = nullptr;
    Button* relatedButton = nullptr;
    float _color = 0;
    Color colorNormal, colorHighlight, textStartingColor;
    bool initialized = false;
    static constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

    bool IsSelected() const;
    void Initialize();
    void UpdateColors();
    void DebugExample();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;

  private:
    void SetTextColor(Color c);
};

class AutoScroll : public Component {
  public:
    ScrollRect* scrollRect = nullptr;
    Vector2 finalPos, startingPos;
    float speed = 0, t = 0;
    bool autoMoving = true, startTop = true, startLeft = true;
    void Start() override;
    void Update() override;
};

class HideableCanvas : public Component {
  public:
    Vector2 showingPosition, hiddenPosition;
    float speed = 15;
    bool showing = false;
    RectTransform* rect = nullptr;
    bool Show() const { return showing; }
    void SetShow(bool on) { showing = on; }
    void Start() override;
    void Update() override;
};

class TextFieldEnter : public Component {
  public:
    UIEvent<> pressedEnter;
    void FocusThisItem();
    void Update() override;
};

class DynamicDropDownReplace : public Component {
  public:
    Dropdown* dropDown = nullptr;
    std::vector<std::string> optionsKeys;
    void Awake() override;
    void Start() override { UpdateDropDown(); }
    void OnEnable() override;
    void OnDisable() override;
    void UpdateDropDown();

  private:
    int subscription_ = -1;
};

class DynamicTextReplace : public Component {
  public:
    Text* textToUpdate = nullptr;
    std::string stringToChange, stringToChangeTo;
    void Awake() override;
    void Start() override { UpdateText(); }
    void UpdateText();
};

// An explanation overlay that any tap dismisses.
class DisableExplanations : public Component {
  public:
    void Update() override;
};

// Scales its object down, never up, so that its width and a margin on each side fit its parent's
// width: a row laid out for a 1280-wide canvas shrinks whole on narrower (16:10, 4:3) windows.
// With fillHeight (a centred object) it is made as tall as the parent once scaled, so what stands
// at its top and bottom edges stays at the parent's.
class FitParentWidth : public Component {
  public:
    float margin = 0;
    bool fillHeight = false;
    void Update() override;
};

// Gives its grid as many columns as its cells fit in its parent's width: a list that widens or
// narrows with the window keeps its cells' size and shows more or fewer in a row.
class FitGridColumns : public Component {
  public:
    void Update() override;
};

}  // namespace kyx
