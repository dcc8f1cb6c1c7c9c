/*
 * Gathers SDL events and injected ones in a single queue and delivers them in order, so scripted
 * input takes the same path as real input. BeginFrame clears the last frame's presses and
 * releases, drops destroyed targets, polls, flushes the queue, then refreshes the hover of a
 * resting mouse. Deliver first updates the key, button and touch state that Input reads, then
 * hit-tests and calls handlers through ExecuteEvents. A pointer's press, drag and hover targets
 * live in its PointerEventData between events, as raw pointers that ForgetDestroyed and
 * ObjectFreed set to null. Any of them may therefore be null by the time a later event arrives.
 */
#include "engine/input/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace kyx {
namespace {
// The instance the Input functions read; while it is null they answer zero or false.
EventSystem* g_current = nullptr;
// Set writes this copy even when a window is open, so Get can fall back to it when the system
// clipboard has no text.
std::string g_clipboard;

// Depth first, parents before children. An inactive or destroyed object hides its whole subtree.
// The loops hold iterators into the component and child lists, so f must not add or remove entries
// there.
template <class F>
void VisitComponents(GameObject& o, F&& f) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    for (auto& c : o.components())
        if (c->isActiveAndEnabled()) f(c.get());
    for (auto& child : o.children()) VisitComponents(*child, f);
}

// The chain from an object up to its root.
std::vector<GameObject*> Chain(GameObject* o) {
    // Nearest first, root last; a null object gives an empty chain, which lets UpdateHover treat
    // "nothing under the pointer" like any other target.
    std::vector<GameObject*> out;
    for (; o; o = o->parent()) out.push_back(o);
    return out;
}
}  // namespace

EventSystem::EventSystem() {
    // The first instance built stays current; a second one built beside it does not replace it,
    // nor step in when the first is destroyed.
    if (!g_current) g_current = this;
}

EventSystem::~EventSystem() {
    if (g_current == this) g_current = nullptr;
}

EventSystem* EventSystem::current() {
    return g_current;
}

// ---- frame

void EventSystem::BeginFrame() {
    // Only what happened within one frame is cleared; keysHeld_, buttons_ and touches_ carry over.
    // A key pressed and released within one frame is in both keysDown_ and keysUp_, though no
    // longer in keysHeld_.
    keysDown_.clear();
    keysUp_.clear();
    for (int i = 0; i < 3; ++i) buttonsDown_[i] = buttonsUp_[i] = false;
    touchBegan_ = touchEnded_ = false;
    typed_.clear();
    // Must come before Flush, or events could go to a press, drag or selection target destroyed
    // since the last frame.
    ForgetDestroyed();
    mouseMoved_ = false;
    PollSdl();
    // Entries injected since the last flush are already at the front of the queue, so they are
    // delivered before the events just polled.
    Flush();
    // Runs after Flush because it depends on mouseMoved_ and the button state that delivery has
    // just set.
    RefreshRestingHover();
}

// What lies under a resting mouse changes too (a dropped card glides away, a panel closes): its
// hover follows what is under it now, as a move there would. A held button keeps the press's.
void EventSystem::RefreshRestingHover() {
    // Looked up with find, not Pointer(-1), so no mouse pointer is created before the mouse has
    // had an event.
    auto mouse = pointers_.find(-1);
    if (mouseMoved_ || mouse == pointers_.end() || buttons_[0] || buttons_[1] || buttons_[2]) return;
    UpdateHover(mouse->second, RaycastTop(mouse->second.position, &mouse->second.worldPosition));
}

void EventSystem::EndFrame() {}

// Objects freed since the last frame were let go as they went (ObjectFreed), so every held one is
// still there to be asked whether it was destroyed since.
void EventSystem::ForgetDestroyed() {
    // No exit, deselect or end-drag event is sent for a dropped target. A null pointerPress also
    // means that the coming release clicks nothing.
    ForEachHeld([](GameObject*& o) {
        if (o && o->destroyed()) o = nullptr;
    });
}

void EventSystem::ObjectFreed(const GameObject& object) {
    ForEachHeld([&](GameObject*& o) {
        // Compares addresses only and never looks inside the object, which is on its way out. This
        // keeps the later o->destroyed() test from reading freed memory.
        if (o == &object) o = nullptr;
    });
}

void EventSystem::PollSdl() {
    // Without SDL video, as in a headless run, injected events are the sole input.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::Current()) engine->Quit(0);
                break;
            case SDL_MOUSEMOTION:
                // SDL also reports touches as mouse events. The finger cases below handle those
                // touches, so letting these through would deliver each one twice.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                queue_.push_back({Queued::Kind::Move,
                                  {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                  -1});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                PointerButton b = e.button.button == SDL_BUTTON_RIGHT    ? PointerButton::Right
                                  : e.button.button == SDL_BUTTON_MIDDLE ? PointerButton::Middle
                                                                         : PointerButton::Left;
                // The pointer id follows from the button: Left (0) gives -1, Right (1) gives -2,
                // Middle (2) gives -3. Touch ids start at 0, so the two ranges do not meet.
                Queued q{e.type == SDL_MOUSEBUTTONDOWN ? Queued::Kind::Down : Queued::Kind::Up,
                         {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                         -1 - static_cast<int>(b),
                         b};
                queue_.push_back(q);
                break;
            }
            case SDL_MOUSEWHEEL: {
                Queued q{Queued::Kind::Scroll, mousePosition_, -1};
                // The precise values keep fractions of a wheel step, as smooth wheels and
                // touchpads send.
                q.delta = {e.wheel.preciseX, e.wheel.preciseY};
                queue_.push_back(q);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // SDL gives finger positions as fractions of the window, so x = 0.5 in a window
                // 800 wide becomes 400. If the window is not found, the size stays 0 and the touch
                // lands at the origin.
                int w = 0, h = 0;
                if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
                Vector2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
                // Keeping the low 16 bits makes the id a non-negative int, for example 0x10003
                // becomes 3; a negative one would be taken for a mouse button.
                InjectTouch(static_cast<int>(e.tfinger.fingerId & 0xFFFF), p, e.type == SDL_FINGERDOWN,
                            e.type == SDL_FINGERUP);
                break;
            }
            case SDL_KEYDOWN: {
                Queued q{Queued::Kind::KeyDown};
                q.key = {static_cast<int>(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0,
                         (e.key.keysym.mod & KMOD_CTRL) != 0, (e.key.keysym.mod & KMOD_ALT) != 0,
                         e.key.repeat != 0};
                queue_.push_back(q);
                break;
            }
            case SDL_KEYUP: {
                Queued q{Queued::Kind::KeyUp};
                q.key.key = static_cast<int>(e.key.keysym.sym);
                queue_.push_back(q);
                break;
            }
            case SDL_TEXTINPUT: {
                Queued q{Queued::Kind::Text};
                q.text = e.text.text;
                queue_.push_back(q);
                break;
            }
            default:
                break;
        }
    }
}

void EventSystem::Flush() {
    while (!queue_.empty()) {
        // The entry is taken off the queue before delivery, so a handler may inject events or call
        // Flush itself. What it injects is delivered in this same loop, after the entries already
        // waiting.
        Queued e = std::move(queue_.front());
        queue_.pop_front();
        Deliver(e);
    }
}

// ---- injection

void EventSystem::InjectPointerMove(Vector2 p, int id) {
    queue_.push_back({Queued::Kind::Move, p, id});
}
void EventSystem::InjectPointerDown(Vector2 p, PointerButton b) {
    // The move goes first so that hover and mousePosition() are at p before the press. Deliver
    // sends mouse moves to pointer -1 whatever id they carry.
    queue_.push_back({Queued::Kind::Move, p, -1 - static_cast<int>(b), b});
    queue_.push_back({Queued::Kind::Down, p, -1 - static_cast<int>(b), b});
}
void EventSystem::InjectPointerUp(Vector2 p, PointerButton b) {
    queue_.push_back({Queued::Kind::Move, p, -1 - static_cast<int>(b), b});
    queue_.push_back({Queued::Kind::Up, p, -1 - static_cast<int>(b), b});
}
void EventSystem::InjectTouch(int finger, Vector2 p, bool down, bool up) {
    // If both flags are set, down wins; if neither is, this is a move.
    Queued q{down ? Queued::Kind::Down : up ? Queued::Kind::Up : Queued::Kind::Move, p, finger};
    q.touch = true;
    if (down) {
        // Copied after touch is set, so the extra move is delivered to this finger and not to the
        // mouse.
        Queued move = q;
        move.kind = Queued::Kind::Move;
        queue_.push_back(move);
    }
    queue_.push_back(q);
}
void EventSystem::InjectScroll(Vector2 p, Vector2 delta) {
    // Brings the mouse to p first, so hover and mousePosition() agree with where the scroll lands.
    queue_.push_back({Queued::Kind::Move, p, -1});
    Queued q{Queued::Kind::Scroll, p, -1};
    q.delta = delta;
    queue_.push_back(q);
}
void EventSystem::InjectKeyDown(int key, bool shift, bool control, bool alt) {
    Queued q{Queued::Kind::KeyDown};
    // repeat stays false, so each injected key counts as a fresh press in GetKeyDown. The key
    // remains held until InjectKeyUp.
    q.key = {key, shift, control, alt};
    queue_.push_back(q);
}
void EventSystem::InjectKeyUp(int key) {
    Queued q{Queued::Kind::KeyUp};
    q.key.key = key;
    queue_.push_back(q);
}
void EventSystem::InjectText(std::string text) {
    Queued q{Queued::Kind::Text};
    q.text = std::move(text);
    queue_.push_back(q);
}
void EventSystem::InjectClick(Vector2 p) {
    InjectPointerDown(p);
    InjectPointerUp(p);
}
Vector2 EventSystem::WorldToScreen(Vector3 world) {
    Camera* cam = Camera::main();
    // Without a main camera, world x and y are taken as pixels unchanged.
    return cam ? cam->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

// ---- delivery

PointerEventData& EventSystem::Pointer(int id) {
    // Creates the pointer on first use. References into a std::map stay valid while other entries
    // come and go, so callers can hold the result while handlers run.
    auto [it, fresh] = pointers_.try_emplace(id);
    if (fresh) {
        it->second.pointerId = id;
        it->second.isTouch = id >= 0;
        it->second.button = id == -2   ? PointerButton::Right
                            : id == -3 ? PointerButton::Middle
                                       : PointerButton::Left;
    }
    return it->second;
}

const PointerEventData* EventSystem::pointer(int id) const {
    // Null until the pointer has had an event, and again once a finger is lifted, because Deliver
    // erases touch pointers.
    auto it = pointers_.find(id);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Deliver(const Queued& e) {
    switch (e.kind) {
        case Queued::Kind::Move: {
            if (!e.touch) {
                mousePosition_ = e.position;
                mouseMoved_ = true;
                // The mouse is one pointer for hover; each held button follows it.
                HandleMove(Pointer(-1), e.position);
                // The right and middle pointers are moved just while they hold a press or drag
                // target; otherwise their position waits for the next press or release.
                for (int id : {-2, -3})
                    if (auto it = pointers_.find(id);
                        it != pointers_.end() && (it->second.pointerPress || it->second.pointerDrag))
                        HandleMove(it->second, e.position);
            } else {
                lastTouchPosition_ = e.position;
                HandleMove(Pointer(e.pointerId), e.position);
            }
            break;
        }
        case Queued::Kind::Down: {
            PointerEventData& d = Pointer(e.pointerId);
            if (e.touch) {
                touches_.insert(e.pointerId);
                touchBegan_ = true;
                lastTouchPosition_ = e.position;
            } else {
                int b = static_cast<int>(e.button);
                // Set before HandleDown, so a handler that asks Input during the press sees the
                // button as held.
                buttons_[b] = buttonsDown_[b] = true;
            }
            d.position = e.position;
            HandleDown(d);
            break;
        }
        case Queued::Kind::Up: {
            PointerEventData& d = Pointer(e.pointerId);
            d.position = e.position;
            if (e.touch) {
                touches_.erase(e.pointerId);
                touchEnded_ = true;
                lastTouchPosition_ = e.position;
            } else {
                int b = static_cast<int>(e.button);
                buttons_[b] = false;
                buttonsUp_[b] = true;
            }
            HandleUp(d);
            if (e.touch) {
                // A lifted finger hovers over nothing, so its exits are sent after the release and
                // click, while the entry still exists. The erase must come last, since d refers
                // into the map.
                UpdateHover(d, nullptr);
                pointers_.erase(e.pointerId);
            }
            break;
        }
        case Queued::Kind::Scroll: {
            PointerEventData& d = Pointer(-1);
            // Set only around the call, so a later event on the same pointer does not carry an old
            // scroll amount.
            d.scrollDelta = e.delta;
            GameObject* hit = RaycastTop(e.position, &d.worldPosition);
            ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(d); });
            d.scrollDelta = {};
            break;
        }
        case Queued::Kind::KeyDown:
            keysHeld_.insert(e.key.key);
            // A repeated key keeps its place in keysHeld_ but is not a new press. HandleKey still
            // gets it, so text editing and navigation repeat.
            if (!e.key.repeat) keysDown_.insert(e.key.key);
            HandleKey(e.key);
            break;
        case Queued::Kind::KeyUp:
            keysHeld_.erase(e.key.key);
            keysUp_.insert(e.key.key);
            break;
        case Queued::Kind::Text:
            // Adds up the text of the whole frame for inputString(). Handlers get each piece
            // separately, and only those on the selected object itself, not on its ancestors.
            typed_ += e.text;
            if (selected_)
                ExecuteEvents::Execute<IKeyboardHandler>(selected_,
                                                         [&](IKeyboardHandler& h) { h.OnTextInput(e.text); });
            break;
    }
}

// Compares the two ancestor chains and notifies only where they differ. Moving from button A to
// button B in the same panel sends exit to A and enter to B; the panel, in both chains, gets
// neither.
void EventSystem::UpdateHover(PointerEventData& d, GameObject* target) {
    if (d.pointerEnter == target) return;
    std::vector<GameObject*> oldChain = Chain(d.pointerEnter), newChain = Chain(target);
    for (GameObject* o : oldChain)
        if (std::find(newChain.begin(), newChain.end(), o) == newChain.end())
            ExecuteEvents::Execute<IPointerExitHandler>(o,
                                                        [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    // Changed between the two loops, so exit handlers still see the old object in pointerEnter and
    // enter handlers see the new one.
    d.pointerEnter = target;
    // Walks from the root down, so a parent is entered before its child; exits above run from the
    // child up.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            ExecuteEvents::Execute<IPointerEnterHandler>(
                *it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

// The mouse's other buttons share the left pointer's hover, so only it (and touches) sends enter and exit.
static bool Hovers(const PointerEventData& d) {
    return d.pointerId >= -1;
}

void EventSystem::HandleMove(PointerEventData& d, Vector2 position) {
    // Must be taken before position is overwritten on the next line, or the delta would be zero.
    d.delta = position - d.position;
    d.position = position;
    GameObject* hit = RaycastTop(position, &d.worldPosition);
    if (Hovers(d)) UpdateHover(d, hit);
    if (!d.pointerPress && !d.pointerDrag) return;
    // Measured from the press point, not from the last move, so slow drags count too. With the
    // threshold at 10, a press at (100, 100) moved to (106, 100) is 6 away and does not drag; at
    // (106, 108) it is exactly 10 away and does.
    if (d.pointerDrag && !d.dragging && (position - d.pressPosition).Length() >= pixelDragThreshold) {
        d.dragging = true;
        ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // A drag that another object takes ends the press: no click follows.
        if (d.pointerPress && d.pointerPress != d.pointerDrag) {
            ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress,
                                                      [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
        }
        // Applies also when the dragged object is the pressed one. That object keeps its press and
        // gets OnPointerUp at the release, but no click.
        d.eligibleForClick = false;
    }
    // The move that starts a drag also sends its first OnDrag. The target is tested again because
    // OnBeginDrag may have led to its being freed.
    if (d.dragging && d.pointerDrag)
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::HandleDown(PointerEventData& d) {
    GameObject* hit = RaycastTop(d.position, &d.worldPosition);
    if (Hovers(d)) UpdateHover(d, hit);
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    // Selection changes made until this is cleared are recorded as given by the pointer, which
    // keeps focusMarked() false for them.
    pointerPressing_ = true;
    // A press outside the selected object, or on nothing, removes the focus. A press does not
    // select by itself; that is left to the OnPointerDown handlers.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != selected_) SetSelectedGameObject(nullptr);
    // OnPointerDown runs before pointerPress, rawPointerPress and pointerDrag are set for this
    // press, so a handler must not rely on them.
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    pointerPressing_ = false;
    // An object that handles clicks but not presses still becomes the press target; without this,
    // HandleUp would never click it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    double now = Time::unscaledTime();
    if (press && press == d.pointerPress && now - d.clickTime < doubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = press;
    d.rawPointerPress = hit;
    // Found separately from the press target, so a button inside a draggable list can take the
    // press while the list waits to take the drag.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (d.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::HandleUp(PointerEventData& d) {
    GameObject* hit = RaycastTop(d.position, &d.worldPosition);
    if (d.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Looked up after OnPointerUp, so an object which that handler deactivated gets no click.
    // Press and release may hit different children of one button: both lead up to the same
    // handler, and the click counts.
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (d.pointerPress && d.pointerPress == clickTarget && d.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickTarget,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) {
        // The drop comes before OnEndDrag, so the receiver can still read pointerDrag before the
        // dragged object finishes its drag.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
        if (d.pointerDrag)
            ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag,
                                                    [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Reset after the handlers, which may read these fields. pointerEnter is left alone, since the
    // mouse is still over its object.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

void EventSystem::HandleKey(const KeyEvent& k) {
    bool used = false;
    if (selected_)
        ExecuteEvents::Execute<IKeyboardHandler>(selected_,
                                                 [&](IKeyboardHandler& h) { used = h.OnKeyDown(k) || used; });
    if (used || !sendNavigationEvents) return;
    if (k.key == Keys::Tab) {
        GameObject* next = nullptr;
        if (selected_)
            ExecuteEvents::Execute<INavigationHandler>(selected_, [&](INavigationHandler& h) {
                // The first handler with an answer decides. If none has one, next stays null and
                // the focus stays where it is.
                if (!next) next = h.FindNextSelectable(k.shift);
            });
        else
            next = FirstFocusable(k.shift);  // nothing focused yet: Tab starts at an end
        if (next) SetSelectedGameObject(next);
    } else if ((k.key == Keys::Return || k.key == Keys::KeypadEnter || k.key == Keys::Space) && selected_) {
        ExecuteEvents::Execute<ISubmitHandler>(selected_, [](ISubmitHandler& h) { h.OnSubmit(); });
    } else if (selected_ &&
               (k.key == Keys::Left || k.key == Keys::Right || k.key == Keys::Up || k.key == Keys::Down)) {
        MoveDirection dir = k.key == Keys::Left    ? MoveDirection::Left
                            : k.key == Keys::Right ? MoveDirection::Right
                            : k.key == Keys::Up    ? MoveDirection::Up
                                                   : MoveDirection::Down;
        ExecuteEvents::Execute<IMoveHandler>(selected_, [&](IMoveHandler& h) { h.OnMove(dir); });
    }
}

GameObject* EventSystem::FirstFocusable(bool last) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    GameObject* found = nullptr;
    // In the order Tab moves through: the tree of the active scene, then the persistent one.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return false;
        for (auto& c : o.components())
            if (auto* h = dynamic_cast<INavigationHandler*>(c.get());
                h && c->isActiveAndEnabled() && h->CanTakeFocus()) {
                found = &o;
                // When looking for the last one, the walk never stops early: found is overwritten
                // at each match and holds the final one at the end. Shift+Tab thus starts in the
                // persistent scene if anything there can take focus.
                if (!last) return true;
                break;
            }
        for (auto& child : o.children())
            if (walk(*child)) return true;
        return false;
    };
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (auto& root : scene->roots())
            if (walk(*root)) return found;
    return found;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A call made from within OnSelect or OnDeselect is ignored, not put off, so handlers cannot
    // set off an endless chain of focus changes.
    if (selecting_ || object == selected_) return;
    selecting_ = true;
    GameObject* old = selected_;
    // Changed before the handlers run, so OnDeselect already sees the new selection as current.
    selected_ = object;
    selectedByPointer_ = pointerPressing_;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object) ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

// ---- hit testing

GameObject* EventSystem::RaycastTop(Vector2 screen, Vector3* worldPosition, bool* isUI) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The raycasters change only with the tree.
    if (raycastersRevision_ != Engine::hierarchyRevision()) {
        raycasters_.clear();
        for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
            for (auto& root : scene->roots())
                VisitComponents(*root, [&](Component* c) {
                    if (auto* r = dynamic_cast<Raycaster*>(c)) raycasters_.push_back(r);
                });
        raycastersRevision_ = Engine::hierarchyRevision();
    }
    std::vector<RaycastResult> ui;
    for (Raycaster* r : raycasters_) r->Raycast(screen, ui);
    if (!ui.empty()) {
        // Canvas order decides first and depth only breaks ties: order 2 with depth 0 beats order
        // 1 with depth 50. If both are equal, the earlier result wins.
        auto top = std::max_element(ui.begin(), ui.end(), [](const RaycastResult& a, const RaycastResult& b) {
            return std::tie(a.sortingOrder, a.depth) < std::tie(b.sortingOrder, b.depth);
        });
        if (worldPosition) *worldPosition = top->worldPosition;
        if (isUI) *isUI = true;
        // Any UI hit ends the search, so UI covers world objects even if it handles no events
        // itself.
        return top->gameObject;
    }
    if (isUI) *isUI = false;
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vector3 world = cam->ScreenToWorldPoint(screen);
    // Written even when no collider is hit, so the pointer's world position keeps following the
    // camera view over empty space.
    if (worldPosition) *worldPosition = world;
    auto hits = Physics2D::OverlapPointAll({world.x, world.y});
    if (hits.empty()) return nullptr;
    // The one drawn in front: its renderer's layer and order, then nearest.
    auto key = [](Collider2D* c) {
        Renderer* r = c->gameObject().GetComponent<Renderer>();
        // z is negated so that the smaller z wins the maximum: z = -2 gives 2 and beats z = 0. A
        // collider without a renderer counts as layer 0, order 0.
        return std::make_tuple(r ? r->sortingLayer : 0, r ? r->sortingOrder : 0,
                               -c->transform().position().z);
    };
    auto top = std::max_element(hits.begin(), hits.end(),
                                [&](Collider2D* a, Collider2D* b) { return key(a) < key(b); });
    return &(*top)->gameObject();
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    // Starts false because RaycastTop returns without writing it when there is no engine.
    bool ui = false;
    GameObject* hit = RaycastTop(screen, nullptr, &ui);
    return hit && ui;
}

// ---- facades

namespace Input {
Vector2 mousePosition() {
    return g_current ? g_current->mousePosition() : Vector2{};
}
bool GetKey(int key) {
    return g_current && g_current->GetKey(key);
}
bool GetKeyDown(int key) {
    return g_current && g_current->GetKeyDown(key);
}
bool GetMouseButton(int b) {
    return g_current && g_current->GetMouseButton(b);
}
bool GetMouseButtonDown(int b) {
    return g_current && g_current->GetMouseButtonDown(b);
}
bool GetMouseButtonUp(int b) {
    return g_current && g_current->GetMouseButtonUp(b);
}
int touchCount() {
    return g_current ? g_current->touchCount() : 0;
}
}  // namespace Input

namespace Clipboard {
std::string Get() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        // Copied before the free: SDL hands over the buffer, and the caller must release it with
        // SDL_free. A null result becomes an empty string.
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
    return g_clipboard;
}
void Set(const std::string& text) {
    g_clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}
}  // namespace Clipboard

}  // namespace kyx
