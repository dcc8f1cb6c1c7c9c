/*
 * Runs the object tree: creation, ownership, switching on and off, parking, destruction and world
 * coordinates. A parent owns its children and a scene owns its root objects, so moving an object
 * moves its unique_ptr. Active state flows from the root down through RefreshActive, or through
 * Park and Unpark, which set the flags of an object before calling its component hooks.
 * Destruction just marks and queues here; the engine does the rest later. Changes to the tree or
 * its switches report to Engine::TouchHierarchy, and nearly all operations that reach the engine
 * abort when none is running.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kyx {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;

Engine& CurrentEngine() {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("No engine is running");
        std::abort();
    }
    return *e;
}
}  // namespace

// ---- Transform

Transform* Transform::parent() const {
    // Transforms keep no link of their own; the owner's place in the tree is the single source.
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

// A sum in degrees that is not wrapped: 270 under a parent at 180 gives 450. Turns about x and y
// do not enter.
float Transform::worldAngleZ() const {
    float a = localEulerAngles.z;
    for (Transform* p = parent(); p; p = p->parent()) a += p->localEulerAngles.z;
    return a;
}

// Multiplies scales axis by axis up to the root and ignores rotation between levels.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale;
    for (Transform* p = parent(); p; p = p->parent())
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

namespace {
// Most parents are not turned: cos and sin of 0 are exactly 1 and 0, without the library calls
// that every card's frame update would otherwise make several times.
void CosSin(float radians, float& c, float& s) {
    if (radians == 0) {
        c = 1;
        s = radians;  // sin keeps the sign of a zero
        return;
    }
    c = std::cos(radians);
    s = std::sin(radians);
}
}  // namespace

// The local offset is scaled, then turned, then added to the parent's position. With the parent at
// (10, 0), scale 2 and 90 degrees, local (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Nothing
// is cached, and each level walks its ancestors again, so the cost grows with the square of the
// depth.
Vector3 Transform::position() const {
    Transform* p = parent();
    if (!p) return localPosition;
    Vector3 ps = p->lossyScale();
    float a = p->worldAngleZ() * kDegToRad;
    float c, s;
    CosSin(a, c, s);
    float x = localPosition.x * ps.x, y = localPosition.y * ps.y;
    return p->position() + Vector3{x * c - y * s, x * s + y * c, localPosition.z * ps.z};
}

// Undoes position() in reverse order: subtract the parent's position, turn back, divide by scale.
// In the example there, (10, 2) gives (0, 2), then (2, 0), then local (1, 0).
void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    if (!p) {
        localPosition = world;
        return;
    }
    Vector3 d = world - p->position();
    Vector3 ps = p->lossyScale();
    float a = -p->worldAngleZ() * kDegToRad;
    float c, s;
    CosSin(a, c, s);
    float x = d.x * c - d.y * s, y = d.x * s + d.y * c;
    // An axis the parent scales to zero cannot be inverted; its local coordinate becomes 0 instead
    // of infinity or NaN.
    localPosition = {ps.x != 0 ? x / ps.x : 0, ps.y != 0 ? y / ps.y : 0, ps.z != 0 ? d.z / ps.z : 0};
}

// ---- Component

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    Engine::TouchHierarchy();
    // Tells Unpark that comparing the object's active state alone will not reveal this change.
    if (!owner_->activeInHierarchy_) owner_->changedWhileParked_ = true;
    // With the object off or Awake still due, only the flag is kept; ActivateComponents reads it
    // when the object comes on.
    if (destroyed_ || !owner_->activeInHierarchy() || !awoken_) return;
    Engine& engine = CurrentEngine();
    if (on) {
        onEnableCalled_ = true;
        OnEnable();
        if (!started_) engine.QueueStart(this);
    } else if (onEnableCalled_) {
        // Cleared before OnDisable, so switching off again from inside the hook does not call it
        // twice.
        onEnableCalled_ = false;
        engine.StopSequencesOf(this);
        OnDisable();
    }
}

// Needs an active object, but not an enabled component. An empty or finished sequence, or an
// inactive owner, gives an empty handle.
SequenceHandle Component::StartSequence(Sequence sequence) {
    auto state = sequence.State();
    if (!state || state->Done()) return {};
    if (destroyed_ || !owner_->activeInHierarchy()) {
        Debug::LogWarning("A sequence cannot start on an inactive object: " + owner_->name);
        state->stopped = true;
        return {};
    }
    state->owner = this;
    // DeactivateComponents asks the engine to stop sequences just for components with this flag,
    // so it must be set before scheduling.
    startedSequence_ = true;
    CurrentEngine().ScheduleSequence(state);
    return SequenceHandle(state);
}

void Component::StopAllSequences() {
    CurrentEngine().StopSequencesOf(this);
}

// ---- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    Engine& engine = CurrentEngine();
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    Engine::TouchHierarchy();
    if (parent) {
        raw->parent_ = parent;
        // Under a parked parent both flags start false, so Unpark sees a difference and switches
        // the new object on.
        raw->activeInHierarchy_ = raw->switchedActive_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(object));
    } else {
        engine.activeScene().Adopt(std::move(object));
    }
    return raw;
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view name) {
    for (auto& o : objects) {
        // Skipping the whole branch loses nothing: below an inactive object no child is active.
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        if (o->name == name) return o.get();
        if (auto* found = FindIn(o->children(), name)) return found;
    }
    return nullptr;
}

// The active scene is searched before the persistent one, so its object wins when both hold the
// name.
GameObject* GameObject::Find(std::string_view name) {
    Engine& engine = CurrentEngine();
    if (auto* o = FindIn(engine.activeScene().roots(), name)) return o;
    return FindIn(engine.persistentScene().roots(), name);
}

// Finds inactive objects too, unlike Find. All direct children are compared before any deeper one,
// then branches are searched in sibling order.
GameObject* GameObject::FindChild(std::string_view childName) const {
    for (auto& c : children_)
        if (!c->destroyed_ && c->name == childName) return c.get();
    for (auto& c : children_)
        if (auto* found = c->FindChild(childName)) return found;
    return nullptr;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    // The count of parked trees must drop here, since SetParked ignores destroyed objects and
    // would not lower it later.
    if (object->parked_) {
        object->parked_ = false;
        --CurrentEngine().parkedTrees_;
    }
    object->MarkDestroyed();
    CurrentEngine().QueueDestroy(object);
}

void GameObject::MarkDestroyed() {
    Engine::TouchHierarchy();
    destroyed_ = true;
    // A kept answer could still point to a component that is now destroyed.
    ForgetLookups();
    for (auto& c : components_) c->destroyed_ = true;
    for (auto& child : children_) child->MarkDestroyed();
}

void GameObject::DestroyComponent(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    // The next GetComponent searches again and passes over this one, even before it is freed.
    ForgetLookups();
    Engine::TouchHierarchy();
    CurrentEngine().QueueDestroy(this);  // the engine sweeps destroyed components of queued objects
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed_) return;
    Engine& engine = CurrentEngine();
    while (object->parent_) object = object->parent_;  // the whole hierarchy goes along
    if (object->scene_ == &engine.persistentScene()) return;
    Engine::TouchHierarchy();
    auto owned = object->scene_->Release(object);
    if (owned) engine.persistentScene().Adopt(std::move(owned));
}

// Only roots carry a scene pointer, so the answer comes from the topmost ancestor.
Scene* GameObject::scene() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

// Takes ownership and brings the component to the state of its object. On an active object Awake
// and OnEnable run before this returns; on an inactive one they wait for ActivateComponents.
// AddComponent must have set hooks_ beforehand.
void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    // A lookup for this type may have been kept as null and would hide the new component.
    ForgetLookups();
    Engine::TouchHierarchy();
    if (!activeInHierarchy_) changedWhileParked_ = true;
    if (c->hooks_ & kSwitchHooks) hasSwitchHearer_ = true;
    Engine& engine = CurrentEngine();
    engine.Register(c);
    // A component added to a destroyed object is marked as well and gets no hooks here.
    if (destroyed_) {
        c->destroyed_ = true;
        return;
    }
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->Awake();
        // Checked again because Awake may have disabled or destroyed the component or switched the
        // object off.
        if (c->enabled_ && !c->destroyed_ && activeInHierarchy_) {
            c->onEnableCalled_ = true;
            c->OnEnable();
        }
        engine.QueueStart(c);
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Engine::TouchHierarchy();
    // A root has no parent to hold it back. Inside a parked tree this changes nothing yet; Unpark
    // later applies the new activeSelf_.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !parked_;
    // If this object's state stays the same, so does that of everything below it, and the walk can
    // stop.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    switchedActive_ = now;
    if (now)
        ActivateComponents();
    else
        DeactivateComponents();
    // By index, because a hook may add children and reallocate the vector, which would break
    // iterators.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(now);
}

// Compares the topmost ancestor alone, so root must itself have no parent; for an object in
// mid-tree the answer is false even for its own children.
bool GameObject::Under(const GameObject& root) const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o == &root;
}

void GameObject::SetParked(bool parked) {
    if (parked == parked_ || destroyed_) return;
    if (parent_) {
        Debug::LogError("Only a root object parks: " + name);
        return;
    }
    Engine& engine = CurrentEngine();
    Engine::TouchHierarchy();
    if (parked) {
        parked_ = true;
        ++engine.parkedTrees_;
        // Sequences end here for good; unparking does not resume them.
        engine.StopSequencesUnder(*this);
        Park();
    } else {
        // Must precede Unpark, which counts a parked object as inactive.
        parked_ = false;
        --engine.parkedTrees_;
        Unpark(true);
        engine.QueueParkedStarts(*this);
    }
}

// Only the components that hear of it are visited, as a switch would have them hear.
void GameObject::Park() {
    // Unpark compares against this to learn whether the object was switched in the meantime.
    switchedActive_ = activeInHierarchy_;
    // Cleared before the hooks run, so a component that an OnDisable switches is still noticed.
    changedWhileParked_ = false;
    activeInHierarchy_ = false;
    if (hasSwitchHearer_)
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Components without these hooks keep onEnableCalled_ as it was, which is why an
            // unchanged object needs no visit to them later.
            if (!(c->hooks_ & kSwitchHooks) || !c->onEnableCalled_) continue;
            c->onEnableCalled_ = false;
            if (c->hooks_ & Component::kOnDisable) c->OnDisable();
        }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Park();
}

// An object as it was when parked needs nothing: its components were switched then as they
// are now. One that changed meanwhile (switched itself, or a component added or switched) is
// switched from its state then, as SetActive would have.
void GameObject::Unpark(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !parked_;
    activeInHierarchy_ = now;
    if (now != switchedActive_) {
        switchedActive_ = now;
        // When an object was switched off while parked, components that already heard OnDisable in
        // Park have onEnableCalled_ cleared and do not hear it again.
        now ? ActivateComponents() : DeactivateComponents();
    } else if (now && changedWhileParked_) {
        // Supplies what a newcomer missed: Awake, OnEnable and a place in the queue for Start.
        ActivateComponents();
    } else if (now && hasSwitchHearer_) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (!(c->hooks_ & kSwitchHooks) || c->onEnableCalled_ || c->destroyed_ || !c->enabled_ ||
                !c->awoken_)
                continue;
            c->onEnableCalled_ = true;
            if (c->hooks_ & Component::kOnEnable) c->OnEnable();
        }
    }
    changedWhileParked_ = false;
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Unpark(now);
}

// Brings components up to date by their flags, so it may run on an object where some are already
// awake and enabled; those hooks are not repeated.
void GameObject::ActivateComponents() {
    Engine& engine = CurrentEngine();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may have switched the object off, in which case OnEnable must wait for the next
        // activation.
        if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_) {
            c->onEnableCalled_ = true;
            if (c->hooks_ & Component::kOnEnable) c->OnEnable();
        }
        if (!c->started_) engine.QueueStart(c);
    }
}

void GameObject::DeactivateComponents() {
    Engine& engine = CurrentEngine();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Sequences stop before OnDisable, so the hook runs with them already ended.
        if (c->startedSequence_) engine.StopSequencesOf(c);
        if (c->onEnableCalled_) {
            c->onEnableCalled_ = false;
            if (c->hooks_ & Component::kOnDisable) c->OnDisable();
        }
    }
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
    return static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const int from = SiblingIndex();
    // This object is in the list, so the upper bound is at least 0; an index of -1 means first and
    // 99 in a short list means last.
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from != to) Engine::TouchHierarchy();
    if (from < to)
        std::rotate(siblings.begin() + from, siblings.begin() + from + 1, siblings.begin() + to + 1);
    else if (to < from)
        std::rotate(siblings.begin() + to, siblings.begin() + from, siblings.begin() + from + 1);
}

// Keeps the world position across the move, while local scale and angle stay as they are and so
// may look different under the new parent. A null parent makes it a root of the active scene.
void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ || newParent == this) return;
    if (parked_) SetParked(false);  // only roots park
    // Walking up from the new parent and meeting this object means it would end up below itself,
    // owned by its own descendant.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Debug::LogError("SetParent would make a cycle: " + name);
            return;
        }
    Engine& engine = CurrentEngine();
    Engine::TouchHierarchy();
    // Read while the old parent is still linked; afterwards the same local numbers would mean
    // another place.
    Vector3 world = transform_.position();
    std::unique_ptr<GameObject> owned;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        // Ownership leaves the slot before the erase, which would otherwise delete this object.
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = scene_->Release(this);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
    } else {
        engine.activeScene().Adopt(std::move(owned));
    }
    // Needs the new parent_ already set, because the local position is worked out from it.
    transform_.SetPosition(world);
    // Comes last, so hooks woken by the move see the final parent and position.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

}  // namespace kyx
