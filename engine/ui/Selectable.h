#pragma once
// Interactive widgets: a selectable tints its target graphic by state (normal, highlighted,
// pressed, selected, disabled) and takes part in keyboard focus; buttons click; toggles switch,
// alone or one-of-many in a toggle group.
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace kyx {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public INavigationHandler,
                   public IMoveHandler {
  public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    ColorBlock colors;

    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    State currentState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    void Select();

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    GameObject* FindNextSelectable(bool backwards) override;
    bool CanTakeFocus() override { return IsInteractable(); }
    // Arrow keys: the nearest selectable in that direction on screen.
    void OnMove(MoveDirection direction) override;
    Selectable* FindSelectableInDirection(MoveDirection direction);

  protected:
    bool pointerInside_ = false, pointerDown_ = false, selected_ = false;

  private:
    // The frame around it while it holds a focus the keys gave (EventSystem::focusMarked).
    void ShowFocusMark(bool shown);
    GameObject* focusMark_ = nullptr;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    UIEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    // As a user's click would (interactable only).
    void Press();
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
  public:
    Graphic* graphic = nullptr;  // the check mark, shown while on
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override;
    void Start() override;
    ~Toggle() override;

  private:
    friend class ToggleGroup;
    void Apply(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();
    ~ToggleGroup() override;

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace kyx
