#pragma once
// Objects and components: the engine's scene graph. Lifecycle hooks run in this order:
//   Awake (when the object is first active) -> OnEnable -> Start (before its first tick or frame)
//   -> FixedUpdate / Update / LateUpdate each tick and frame -> OnDisable -> OnDestroy.
// Destroy is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace kyx {

class GameObject;
class Engine;
class Scene;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Vector3 localPosition;
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles;  // degrees; z turns in the 2D plane

    Transform* parent() const;
    Vector3 position() const;  // world position
    void SetPosition(Vector3 world);
    Vector3 lossyScale() const;
    float worldAngleZ() const;
    GameObject& gameObject() const { return owner_; }

  private:
    GameObject& owner_;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;  // inline below: the loop asks it of every component on every pass

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Starts a sequence owned by this component; it runs up to its first wait at once.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle) { handle.Stop(); }
    void StopAllSequences();

    // The per-tick and switching hooks a class declares: the loop and switching objects on and off
    // call only those, since the base hooks do nothing. Known from the class at AddComponent.
    enum Hook : unsigned char {
        kFixedUpdate = 1,
        kUpdate = 2,
        kLateUpdate = 4,
        kOnEnable = 8,
        kOnDisable = 16
    };
    template <class T>
    static constexpr unsigned char HooksOf() {
        using Base = void (Component::*)();
        return (std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kFixedUpdate) |
               (std::is_same_v<decltype(&T::Update), Base> ? 0 : kUpdate) |
               (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kLateUpdate) |
               (std::is_same_v<decltype(&T::OnEnable), Base> ? 0 : kOnEnable) |
               (std::is_same_v<decltype(&T::OnDisable), Base> ? 0 : kOnDisable);
    }

  private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    unsigned char hooks_ = kFixedUpdate | kUpdate | kLateUpdate | kOnEnable | kOnDisable;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;
    bool destroyed_ = false;
    // Set by the first StartSequence: switching objects off stops the sequences of their
    // components, and most components never start one.
    bool startedSequence_ = false;
};

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Creates an object in the active scene, or under parent.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // The first active object with this name in any loaded scene, persistent objects included.
    static GameObject* Find(std::string_view name);
    static void Destroy(GameObject* object);
    static void DontDestroyOnLoad(GameObject* object);

    std::string name;
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    // Parks a root object's tree: it is then inactive, as if switched off, but the switch visits
    // only what must hear of it (components with OnEnable or OnDisable, running sequences, starts
    // still due) instead of every object and component. Unparking restores each object, and what
    // changed meanwhile is switched as SetActive would. For taking turns between trees that stay
    // alive (the two clients of a match in one engine); only root objects park.
    void SetParked(bool parked);
    bool parked() const { return parked_; }
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    void SetParent(GameObject* newParent);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* FindChild(std::string_view childName) const;  // direct children, then deeper
    // The position among the parent's children (0 for a root object); layouts follow this order.
    int SiblingIndex() const;
    // Moves the object to that position among its siblings (clamped to the list).
    void SetSiblingIndex(int index);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->hooks_ = Component::HooksOf<T>();
        Attach(std::move(owned));
        return raw;
    }
    // The first live component that is a T. Answers are kept per type until the object's
    // components change, since the frame asks the same of the same objects over and over.
    template <class T>
    T* GetComponent() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& l : lookups_)
            if (l.type == type) return static_cast<T*>(l.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                found = t;
                break;
            }
        lookups_.push_back({type, found});
        return found;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Destroys one component at the end of the frame.
    void DestroyComponent(Component* component);

    Scene* scene() const;

  private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    explicit GameObject(std::string n);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();
    void MarkDestroyed();
    void Park();
    void Unpark(bool parentActive);
    static constexpr unsigned char kSwitchHooks = Component::kOnEnable | Component::kOnDisable;
    // Inside the tree of root.
    bool Under(const GameObject& root) const;

    // The object's components changed: the kept answers of GetComponent go.
    void ForgetLookups() { lookups_.clear(); }

    struct Lookup {
        const std::type_info* type;
        void* found;  // a T*, or null for none
    };
    mutable std::vector<Lookup> lookups_;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool parked_ = false;  // a parked root
    // Whether its components were last switched on: in a parked tree, its state when parked.
    bool switchedActive_ = true;
    bool changedWhileParked_ = false;  // a component was added or switched while it was inactive
    bool hasSwitchHearer_ = false;     // a component whose class has OnEnable or OnDisable
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // for root objects
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Base of the app-wide managers that exist once: a later copy destroys its own object.
// Derived classes call SingletonAwake() first in Awake and return when it answers false.
template <class T>
class Singleton : public Component {
  public:
    static inline T* instance = nullptr;

  protected:
    bool SingletonAwake(bool persistent = true) {
        if (instance && instance != this) {
            GameObject::Destroy(&gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        if (persistent) GameObject::DontDestroyOnLoad(&gameObject());
        return true;
    }
    ~Singleton() override {
        if (instance == this) instance = nullptr;
    }
};

inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

}  // namespace kyx
