/*
 * Turns pointer and selection events into flags, and on each LateUpdate turns the flags into one
 * state, a tint and a focus mark. Selection is requested through the EventSystem rather than set
 * here; OnSelect and OnDeselect record the outcome. Keyboard navigation gathers the usable
 * selectables of the active and persistent scenes afresh on each call. Button and Toggle send
 * clicks and submits through one guarded method each. A Toggle and its ToggleGroup point at each
 * other, and the destructor of either clears the link held by the other.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace kyx {
namespace {
// Caps each channel at 1, alpha included: with k = 2, a grey of 0.78 becomes 1 rather than 1.56,
// and an alpha of 0.5 becomes fully opaque.
Color Scale(Color c, float k) {
    return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), std::min(1.f, c.a * k)};
}

// Walks depth first, a parent before its children, and this order is the order of
// FindNextSelectable. An inactive object ends the walk for its whole subtree.
void CollectSelectables(GameObject& o, std::vector<Selectable*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled() && s->IsInteractable())
            out.push_back(s);
    for (auto& child : o.children()) CollectSelectables(*child, out);
}
}  // namespace

// ---- Selectable

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise the one on the same object is used, and
    // with none the widget simply goes untinted.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroups::Interactable(&gameObject());
}

// The order of the tests is the priority: a disabled widget never shows as pressed, and a selected
// one under the pointer shows the selected colour, not the highlighted one.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (selected_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::LateUpdate() {
    EventSystem* events = EventSystem::current();
    // The flag alone is not enough: the mark needs a focus marked by the event system, this object
    // as its current selection, and a widget that can be used. This runs before the graphic test,
    // so a widget without a graphic still gets its mark.
    ShowFocusMark(selected_ && events && events->focusMarked() &&
                  events->currentSelectedGameObject() == &gameObject() && IsInteractable());
    if (!targetGraphic) return;
    Color c;
    switch (currentState()) {
        case State::Normal:
            c = colors.normalColor;
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Selected:
            c = colors.selectedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    targetGraphic->tint = Scale(c, colors.colorMultiplier);
}

void Selectable::ShowFocusMark(bool shown) {
    if (!shown) {
        if (focusMark_) focusMark_->SetActive(false);
        return;
    }
    // The mark is built at the first need, then hidden and shown again instead of being rebuilt.
    if (!focusMark_) {
        if (!gameObject().GetComponent<RectTransform>()) return;  // a world object draws no mark
        RectTransform* rect = UIFactory::Stretched(&gameObject(), "FocusMark");
        // Negative minimum and positive maximum offsets push the frame 4 units outside the widget
        // on each side.
        rect->SetOffsetMin({-4, -4});
        rect->SetOffsetMax({4, 4});
        // Without this, a layout on the widget would give the frame a place among its real
        // children.
        rect->gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
        rect->gameObject().AddComponent<FocusFrame>()->color = {1, 0.82f, 0.25f, 1};
        focusMark_ = &rect->gameObject();
    }
    focusMark_->SetActive(true);
    // Repeated at each showing, since children added after the mark would otherwise be drawn over
    // it.
    focusMark_->SetSiblingIndex(static_cast<int>(gameObject().children().size()) - 1);  // over the label
}

void Selectable::OnDisable() {
    // The pointer may leave or be released while the widget is disabled, so neither flag may
    // survive until it is enabled again.
    pointerInside_ = pointerDown_ = false;
    ShowFocusMark(false);
    if (targetGraphic) targetGraphic->tint = Color::White();
}

void Selectable::Select() {
    // Does nothing while a selection change is under way, so a select or deselect handler that
    // calls this cannot start a nested one.
    if (auto* es = EventSystem::current(); es && !es->alreadySelecting())
        es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    Select();
}
void Selectable::OnPointerUp(PointerEventData& e) {
    // No test of IsInteractable here: a widget disabled while held down must still lose its
    // pressed flag on release.
    if (e.button == PointerButton::Left) pointerDown_ = false;
}
void Selectable::OnSelect() {
    selected_ = true;
}
void Selectable::OnDeselect() {
    selected_ = false;
}

GameObject* Selectable::FindNextSelectable(bool backwards) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    std::vector<Selectable*> all;
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (auto& root : scene->roots()) CollectSelectables(*root, all);
    if (all.empty()) return nullptr;
    auto it = std::find(all.begin(), all.end(), this);
    // This widget is not in the list when it is inactive, disabled or not interactable; focus then
    // starts from the first entry.
    if (it == all.end()) return &all.front()->gameObject();
    size_t i = static_cast<size_t>(it - all.begin());
    // Wraps at both ends. Adding the size before subtracting 1 keeps the unsigned index from going
    // below zero: of 3 entries, backwards from 0 gives (0 + 3 - 1) % 3 = 2.
    size_t next = backwards ? (i + all.size() - 1) % all.size() : (i + 1) % all.size();
    return &all[next]->gameObject();
}

// Compares centres in canvas coordinates, where y grows upwards. Returns null when nothing lies
// that way, and OnMove then leaves the focus alone.
Selectable* Selectable::FindSelectableInDirection(MoveDirection direction) {
    Engine* engine = Engine::Current();
    auto* self = gameObject().GetComponent<RectTransform>();
    if (!engine || !self) return nullptr;
    std::vector<Selectable*> all;
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (auto& root : scene->roots()) CollectSelectables(*root, all);
    Rect r = self->CanvasRect();
    Vector2 from{r.x + r.width / 2, r.y + r.height / 2};
    Vector2 dir = direction == MoveDirection::Left    ? Vector2{-1, 0}
                  : direction == MoveDirection::Right ? Vector2{1, 0}
                  : direction == MoveDirection::Up    ? Vector2{0, 1}
                                                      : Vector2{0, -1};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == this) continue;
        auto* rt = s->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        Rect o = rt->CanvasRect();
        Vector2 d = Vector2{o.x + o.width / 2, o.y + o.height / 2} - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Drops what lies behind or exactly sideways. It also drops a widget with the same centre,
        // which would make the division below 0 / 0.
        if (along <= 0) continue;
        // Favour what lies straight ahead: the cosine over the distance.
        float score = along / (d.x * d.x + d.y * d.y);
        // Moving right, a centre at (100, 0) scores 100 / 10000 = 0.01 and one at (60, 60) scores
        // 60 / 7200 = 0.0083, so the one straight ahead wins although it is farther away. On a tie
        // the first one found stays.
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectableInDirection(direction)) next->Select();
}

// ---- Button

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::OnSubmit() {
    Press();
}

// Clicks, submits and calls from code all meet the same test here, so a disabled button never
// raises onClick.
void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle

void Toggle::Start() {
    UpdateGraphic();
}

Toggle::~Toggle() {
    // The group keeps a plain pointer to this toggle, which must be gone before the toggle is.
    if (group_) group_->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_) group_->UnregisterToggle(this);
    group_ = g;
    if (group_) {
        group_->RegisterToggle(this);
        // A toggle that joins while on wins over the one already on in the group, which goes off
        // without an event.
        if (isOn_) group_->NotifyToggleOn(this, false);
    }
}

void Toggle::SetIsOn(bool on) {
    Apply(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Apply(on, false);
}

void Toggle::Apply(bool on, bool notify) {
    // Setting the present value does nothing and raises no event, which also ends the calls that
    // go back and forth between a toggle and its group.
    if (isOn_ == on) return;
    // In a group that forbids it, the one toggle on cannot switch itself off.
    if (!on && group_ && !group_->allowSwitchOff && group_->ActiveToggles().size() <= 1 && isOn_) return;
    isOn_ = on;
    // The others switch off first, so their listeners hear false before this toggle's listeners
    // hear true. This toggle already reads as on by then.
    if (group_ && on) group_->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->gameObject().SetActive(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    OnSubmit();
}

void Toggle::OnSubmit() {
    // Only user input is tested here; SetIsOn from code also works on a toggle that is not
    // interactable.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---- ToggleGroup

ToggleGroup::~ToggleGroup() {
    // Toggles that outlive the group must not call it from their own destructor or from Apply.
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : toggles_) {
        if (t == toggle || !t->isOn()) continue;
        bool keep = allowSwitchOff;
        allowSwitchOff = true;  // let the others switch off
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
        allowSwitchOff = keep;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

// Lifts the rule against switching off for the length of the loop, so the group can end with no
// toggle on even where allowSwitchOff is false. EnsureValidState puts that right.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : toggles_) {
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    // The first toggle registered is the one chosen, and its listeners are notified.
    if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
}

}  // namespace kyx
