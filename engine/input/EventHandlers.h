#pragma once
// Pointer and keyboard events, the handler interfaces components implement, and the helpers that
// deliver an event to an object or the nearest ancestor that handles it.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace kyx {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = -1;  // -1 left, -2 right, -3 middle mouse button; touches 0 and up
    PointerButton button = PointerButton::Left;
    Vector2 position, pressPosition, delta, scrollDelta;  // screen pixels, y down
    Vector3 worldPosition;                                // of the current hit, for world objects
    GameObject* pointerEnter = nullptr;                   // the object under the pointer
    GameObject* pointerPress = nullptr;                   // the object that took the press
    GameObject* rawPointerPress = nullptr;                // the object hit at the press
    GameObject* pointerDrag = nullptr;                    // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    bool isTouch = false;
    int clickCount = 0;
    double clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

enum class MoveDirection { Left, Up, Right, Down };

struct KeyEvent {
    int key = 0;  // SDL key code (see Keys)
    bool shift = false, control = false, alt = false;
    bool repeat = false;  // held down: edits repeat, GetKeyDown does not
};

class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData&) = 0;
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData&) = 0;
};
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class ISubmitHandler {
  public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit() = 0;
};
class IMoveHandler {
  public:
    virtual ~IMoveHandler() = default;
    virtual void OnMove(MoveDirection) = 0;
};
// The selected object receives keys and typed text (input fields).
class IKeyboardHandler {
  public:
    virtual ~IKeyboardHandler() = default;
    // True when the key was used (then it is not used for navigation).
    virtual bool OnKeyDown(const KeyEvent&) = 0;
    virtual void OnTextInput(std::string_view) = 0;
};
// Keyboard focus order (Tab, Shift+Tab): the selectable after this one.
class INavigationHandler {
  public:
    virtual ~INavigationHandler() = default;
    virtual GameObject* FindNextSelectable(bool backwards) = 0;
    // Whether Tab may give it the focus now.
    virtual bool CanTakeFocus() { return true; }
};

namespace ExecuteEvents {
template <class H>
bool Handles(const GameObject* o) {
    if (!o || !o->activeInHierarchy()) return false;
    for (auto& c : o->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}
// The object itself or its nearest ancestor with a handler of H.
template <class H>
GameObject* GetEventHandler(GameObject* o) {
    for (; o; o = o->parent())
        if (Handles<H>(o)) return o;
    return nullptr;
}
template <class H, class F>
bool Execute(GameObject* o, F&& f) {
    if (!o || !o->activeInHierarchy()) return false;
    bool any = false;
    // Handlers may add components: walk by index.
    for (size_t i = 0; i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            f(*h);
            any = true;
        }
    }
    return any;
}
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* o, F&& f) {
    GameObject* target = GetEventHandler<H>(o);
    if (target) Execute<H>(target, f);
    return target;
}
}  // namespace ExecuteEvents

}  // namespace kyx
