#pragma once
// The loop. One frame runs, in order:
//   systems' BeginFrame (input, network delivery) -> pending Start calls -> the fixed ticks that the
//   accumulated scaled time allows (FixedUpdate, then sequences waiting on ticks) -> pending Start
//   calls -> Update -> sequences waiting on frames, time or conditions -> LateUpdate -> systems'
//   Render -> deferred destroys -> scene loads -> systems' EndFrame -> key-value store flush.
// Headless runs use a virtual clock: RunFrames/RunTicks/RunFor/RunUntil never sleep.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace kyx {

class KeyValueStore;

// A platform service that joins the loop (input, network pumps, the renderer). One that goes
// leaves the running engine's loop.
class EngineSystem {
  public:
    virtual ~EngineSystem();
    virtual void BeginFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // A destroyed object is about to be freed (each object of a destroyed tree in turn): what a
    // system holds of it must go now.
    virtual void ObjectFreed(const GameObject& /*object*/) {}
};

struct EngineOptions {
    bool headless = true;
    int targetFrameRate = 30;
    std::string persistentDataPath;  // empty: the key-value store lives in memory only
};

class Engine {
  public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // The current engine's store, seconds since its start and data folder, for code that may run
    // without an engine: none, 0 and "." then (the folder "." also for an engine without one).
    static KeyValueStore* CurrentStore();
    static double CurrentRealtime();
    static std::string CurrentDataFolder();

    // Scenes
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Inside a frame the load happens at its end; outside one, at once.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    Scene& activeScene() { return *activeScene_; }
    const std::string& activeSceneName() const { return activeScene_->name(); }
    Scene& persistentScene() { return persistent_; }
    // Called after a scene was built, with its name (the scene-loaded notification).
    int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    void RemoveSceneLoadedListener(int id) { sceneLoaded_.erase(id); }

    // Loop
    void Frame(double unscaledDeltaSeconds);
    double FrameSeconds() const { return 1.0 / targetFrameRate_; }
    void RunFrames(int64_t frames);
    void RunTicks(int64_t ticks);  // exactly this many fixed ticks, frames interleaved as live
    void RunFor(double seconds);
    bool RunUntil(const std::function<bool()>& condition, double limitSeconds);
    int RunRealtime();  // paced by the wall clock until Quit
    void Quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps);
    bool headless() const { return options_.headless; }
    TimeState& time() { return time_; }
    double realtimeSinceStartup() const;

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    KeyValueStore& store() { return *store_; }
    const std::string& persistentDataPath() const { return options_.persistentDataPath; }

    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (c && !c->destroyed_ && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        for (Component* c : components_)
            if (c && !c->destroyed_ && c->gameObject().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }
    size_t componentCount() const { return components_.size() - freeSlots_; }
    // Changes whenever an object or component appears, goes, moves in the tree or is switched on
    // or off (in any engine of the process): what is gathered from the tree holds while it stays.
    static uint64_t hierarchyRevision() { return hierarchyRevision_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Sequence;
    static void TouchHierarchy() { ++hierarchyRevision_; }
    static inline uint64_t hierarchyRevision_ = 0;
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c) { pendingStarts_.push_back(c); }
    void QueueDestroy(GameObject* o) { destroyQueue_.push_back(o); }
    void RunStarts();
    void FixedStep();
    void ProcessDestroys();
    void DestroyNow(GameObject* object);
    void ApplySceneLoads();
    void ActivateScene(const std::string& name);
    void ScheduleSequence(std::shared_ptr<SequenceState> state);
    void ResumeSequences(bool fixedPhase);
    void StopSequencesOf(Component* owner);
    void StopSequencesUnder(const GameObject& root);
    void QueueParkedStarts(const GameObject& root);
    void DestroySequenceFramesOf(Component* owner);
    void CompactSequences();
    bool WaitOver(const SequenceState& s, bool fixedPhase) const;

    EngineOptions options_;
    int targetFrameRate_;
    TimeState time_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> activeScene_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
    std::map<int, std::function<void(const std::string&)>> sceneLoaded_;
    int nextSceneLoadedId_ = 0;
    std::vector<Component*> components_;
    // The components whose class has the hook, in creation order; null where one left.
    std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
    // Starts due in parked trees, made when their tree is unparked.
    std::vector<Component*> parkedStarts_;
    int parkedTrees_ = 0;
    size_t freeSlots_ = 0;
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    bool sequencesDirty_ = false;
    std::vector<EngineSystem*> systems_;
    std::unique_ptr<KeyValueStore> store_;
    double startWall_;
};

}  // namespace kyx
