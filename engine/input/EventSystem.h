#pragma once
// The one event system: each frame it takes the window's SDL events (or the events tests inject),
// keeps the keyboard and pointer state that Input answers, and delivers pointer events to the
// object under the pointer: UI first (the raycasters of the canvases), then world objects by the
// 2D overlap test. It also owns keyboard focus (the selected object) and Tab navigation.
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/EventHandlers.h"

namespace kyx {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;  // of the canvas; higher is in front
    int depth = 0;         // draw order inside the canvas; higher is in front
    Vector3 worldPosition;
};

// A source of UI hits (the canvases' graphic raycasters).
class Raycaster : public Component {
  public:
    virtual void Raycast(Vector2 screen, std::vector<RaycastResult>& results) = 0;
};

namespace Keys {
constexpr int Return = '\r', Escape = 27, Backspace = '\b', Tab = '\t', Space = ' ', Delete = 127;
constexpr int Right = (1 << 30) | 79, Left = (1 << 30) | 80, Down = (1 << 30) | 81, Up = (1 << 30) | 82;
constexpr int Home = (1 << 30) | 74, End = (1 << 30) | 77, KeypadEnter = (1 << 30) | 88, F11 = (1 << 30) | 68;
constexpr int LeftAlt = (1 << 30) | 226, RightAlt = (1 << 30) | 230, LeftShift = (1 << 30) | 225;
constexpr int A = 'a', C = 'c', J = 'j', V = 'v', X = 'x', Z = 'z', Alpha1 = '1', Alpha2 = '2';
}  // namespace Keys

class EventSystem : public EngineSystem {
  public:
    EventSystem();
    ~EventSystem() override;
    static EventSystem* current();

    void BeginFrame() override;
    void EndFrame() override;
    void ObjectFreed(const GameObject& object) override;

    // Keyboard focus.
    GameObject* currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting_; }
    // The focus is marked on screen unless a press of the pointer gave it: what Tab moved to, or
    // what a dialog keeps for Return, is drawn; a clicked button is not.
    bool focusMarked() const { return selected_ && !selectedByPointer_; }

    float pixelDragThreshold = 10;
    bool sendNavigationEvents = true;
    double doubleClickTime = 0.3;

    // Injection, for tests and scripted runs: queued, delivered at the next BeginFrame (or Flush).
    void InjectPointerMove(Vector2 screen, int pointerId = -1);
    void InjectPointerDown(Vector2 screen, PointerButton button = PointerButton::Left);
    void InjectPointerUp(Vector2 screen, PointerButton button = PointerButton::Left);
    void InjectTouch(int fingerId, Vector2 screen, bool down, bool up);
    void InjectScroll(Vector2 screen, Vector2 delta);
    void InjectKeyDown(int key, bool shift = false, bool control = false, bool alt = false);
    void InjectKeyUp(int key);
    void InjectText(std::string text);
    // World positions go through the main camera.
    static Vector2 WorldToScreen(Vector3 world);
    // Move, press and release at one point.
    void InjectClick(Vector2 screen);
    void Flush();

    // Queries the Input facade answers.
    Vector2 mousePosition() const { return mousePosition_; }
    bool GetKey(int key) const { return keysHeld_.count(key) != 0; }
    bool GetKeyDown(int key) const { return keysDown_.count(key) != 0; }
    bool GetKeyUp(int key) const { return keysUp_.count(key) != 0; }
    bool GetMouseButton(int button) const { return button >= 0 && button < 3 && buttons_[button]; }
    bool GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && buttonsDown_[button]; }
    bool GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && buttonsUp_[button]; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // A finger went down, or was lifted, during this frame (a tap may do both).
    bool touchBeganThisFrame() const { return touchBegan_; }
    bool touchEndedThisFrame() const { return touchEnded_; }
    // Where the last touch event of any finger was, lifted fingers included.
    Vector2 lastTouchPosition() const { return lastTouchPosition_; }
    const std::string& inputString() const { return typed_; }

    // Hit testing: the front-most object under a screen point (UI, then world), or null.
    GameObject* RaycastTop(Vector2 screen, Vector3* worldPosition = nullptr, bool* isUI = nullptr);
    bool IsPointerOverUI(Vector2 screen);
    const PointerEventData* pointer(int pointerId) const;

  private:
    struct Queued {
        enum class Kind { Move, Down, Up, Scroll, KeyDown, KeyUp, Text } kind;
        Queued(Kind k, Vector2 p = {}, int id = -1, PointerButton b = PointerButton::Left)
            : kind(k), position(p), pointerId(id), button(b) {}
        Vector2 position;
        int pointerId = -1;
        PointerButton button = PointerButton::Left;
        Vector2 delta;
        KeyEvent key;
        std::string text;
        bool touch = false;
    };
    void PollSdl();
    void Deliver(const Queued& e);
    void HandleMove(PointerEventData& d, Vector2 position);
    void HandleDown(PointerEventData& d);
    void HandleUp(PointerEventData& d);
    void UpdateHover(PointerEventData& d, GameObject* target);
    void RefreshRestingHover();
    void HandleKey(const KeyEvent& k);
    PointerEventData& Pointer(int id);
    void ForgetDestroyed();
    // Each object pointer the system holds: the selection and every pointer's targets.
    template <class F>
    void ForEachHeld(F&& f) {
        f(selected_);
        for (auto& [id, d] : pointers_) {
            f(d.pointerEnter);
            f(d.pointerPress);
            f(d.rawPointerPress);
            f(d.pointerDrag);
        }
    }

    std::deque<Queued> queue_;
    std::map<int, PointerEventData> pointers_;
    std::set<int> touches_;
    GameObject* selected_ = nullptr;
    bool selecting_ = false;
    bool pointerPressing_ = false, selectedByPointer_ = false;
    GameObject* FirstFocusable(bool last);
    Vector2 mousePosition_;
    bool mouseMoved_ = false;  // this frame
    std::set<int> keysHeld_, keysDown_, keysUp_;
    bool buttons_[3] = {false, false, false}, buttonsDown_[3] = {false, false, false},
         buttonsUp_[3] = {false, false, false};
    bool touchBegan_ = false, touchEnded_ = false;
    Vector2 lastTouchPosition_;
    std::string typed_;
    std::vector<Raycaster*> raycasters_;  // of active objects, in the tree's order
    uint64_t raycastersRevision_ = ~uint64_t{0};
};

// Unity-style read access for game code.
namespace Input {
Vector2 mousePosition();
bool GetKey(int key);
bool GetKeyDown(int key);
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
int touchCount();
}  // namespace Input

// Clipboard text: the system clipboard when a window is open, else an in-process one.
namespace Clipboard {
std::string Get();
void Set(const std::string& text);
}  // namespace Clipboard

}  // namespace kyx
