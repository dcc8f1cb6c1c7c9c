/*
 * Drives the game loop over one active scene and one persistent scene. Frame walks the lists of
 * components by hook, resumes waiting sequences, and leaves frees and scene changes to its end, so
 * that hooks do not run on lists that shrink under them. The public Run functions differ only in
 * how many frames they ask for and how long each one is. Components that go leave null slots
 * behind until Frame packs the lists, and other code finds the running engine through one global
 * pointer that the constructor sets and the destructor clears.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace kyx {

namespace {
Engine* gCurrent = nullptr;
// Float sums of frame times land a hair under whole ticks; this keeps 30 frames of 1/30 s at 50 ticks.
constexpr double kTickEpsilon = 1e-7;

// The steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only differences between two readings mean anything.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine* Engine::Current() {
    return gCurrent;
}

KeyValueStore* Engine::CurrentStore() {
    return gCurrent ? &gCurrent->store() : nullptr;
}

double Engine::CurrentRealtime() {
    return gCurrent ? gCurrent->realtimeSinceStartup() : 0.0;
}

std::string Engine::CurrentDataFolder() {
    return gCurrent && !gCurrent->persistentDataPath().empty() ? gCurrent->persistentDataPath() : ".";
}

EngineSystem::~EngineSystem() {
    if (gCurrent) gCurrent->RemoveSystem(this);
}

// options_ is declared before targetFrameRate_ and is therefore filled first, which lets the
// initializer read the moved-in value.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), targetFrameRate_(options_.targetFrameRate), startWall_(WallSeconds()) {
    if (gCurrent) Debug::LogError("A second engine was created while one is running");
    gCurrent = this;
    TouchHierarchy();
    if (targetFrameRate_ <= 0) targetFrameRate_ = 30;
    activeScene_ = std::make_unique<Scene>("");
    store_ = std::make_unique<KeyValueStore>(
        options_.persistentDataPath.empty() ? std::string() : options_.persistentDataPath + "/settings.json");
}

Engine::~Engine() {
    // Objects go first, with their OnDisable/OnDestroy hooks, while the engine still answers.
    std::vector<GameObject*> all;
    // The roots are copied out first because destroying them takes them off the lists being
    // walked.
    for (auto& o : activeScene_->roots()) all.push_back(o.get());
    for (auto& o : persistent_.roots()) all.push_back(o.get());
    for (GameObject* o : all) GameObject::Destroy(o);
    ProcessDestroys();
    for (auto& s : sequences_) s->stopped = true;
    sequences_.clear();
    store_->Save();
    // Only the engine that is still current clears the pointer. Once it is null, a system that
    // outlives the engine skips RemoveSystem in its destructor.
    if (gCurrent == this) gCurrent = nullptr;
    TouchHierarchy();
}

double Engine::realtimeSinceStartup() const {
    // Headless time is the sum of the clamped frame lengths, so it stands still between frames
    // however long the machine takes.
    return options_.headless ? time_.unscaledTime : WallSeconds() - startWall_;
}

void Engine::SetTargetFrameRate(int fps) {
    targetFrameRate_ = fps > 0 ? fps : 30;
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}
void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// ---- component registry

void Engine::Register(Component* c) {
    components_.push_back(c);
    if (c->hooks_ & Component::kFixedUpdate) fixedUpdaters_.push_back(c);
    if (c->hooks_ & Component::kUpdate) updaters_.push_back(c);
    if (c->hooks_ & Component::kLateUpdate) lateUpdaters_.push_back(c);
}

// Slots are set to null rather than erased, because an index loop in Frame or FixedStep may be
// walking the same list. freeSlots_ counts the holes in components_ only; componentCount subtracts
// them.
void Engine::Unregister(Component* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        *it = nullptr;
        ++freeSlots_;
    }
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &pendingStarts_})
        std::replace(list->begin(), list->end(), c, static_cast<Component*>(nullptr));
    if (!parkedStarts_.empty()) std::erase(parkedStarts_, c);
}

// Works on a swapped-out batch, so a component queued from inside a Start waits for the next
// RunStarts, which often comes in the same frame. The started_ check drops duplicates in the
// queue.
void Engine::RunStarts() {
    if (pendingStarts_.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStarts_);
    for (Component* c : batch) {
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->isActiveAndEnabled()) {
            // Queued again when it is enabled, or, in a parked tree, when the tree is unparked.
            if (parkedTrees_ > 0 && c->enabled_) {
                const GameObject* root = &c->gameObject();
                while (root->parent_) root = root->parent_;
                if (root->parked_) parkedStarts_.push_back(c);
            }
            continue;
        }
        // Set before the call, so that being queued again from inside Start cannot start it twice.
        c->started_ = true;
        c->Start();
    }
}

// ---- loop

void Engine::FixedStep() {
    time_.inFixedStep = true;
    double frameDelta = time_.deltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    // Counted before the hooks run, so a sequence waiting for tick 10 resumes within the step that
    // makes the count 10.
    ++time_.fixedTickCount;
    // The size is taken once: components added during the pass join the next one, and indexing
    // survives a reallocation of the list.
    for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
        Component* c = fixedUpdaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    ResumeSequences(true);
    time_.deltaTime = frameDelta;
    time_.inFixedStep = false;
}

void Engine::Frame(double unscaledDeltaSeconds) {
    inFrame_ = true;
    // A negative step becomes 0 and a long stall is cut to maximumDeltaTime, which bounds the
    // number of ticks the loop below has to make up.
    double dt = std::clamp(unscaledDeltaSeconds, 0.0, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
    RunStarts();

    // With ticks of 0.02 s and a scale of 1, a frame of 0.05 s runs two ticks and carries 0.01 s
    // over to the next frame. With a scale of 0 nothing is added, so no tick becomes due, yet
    // Update still runs.
    time_.fixedAccumulator += time_.deltaTime;
    while (time_.fixedAccumulator + kTickEpsilon >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        FixedStep();
        RunStarts();
    }
    // The epsilon can let a tick run a hair early and leave a tiny negative remainder.
    if (time_.fixedAccumulator < 0) time_.fixedAccumulator = 0;

    RunStarts();
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
    ResumeSequences(false);
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    ProcessDestroys();
    ApplySceneLoads();
    // Scene builders, listeners and the hooks of the old scene may have queued more objects, which
    // should not linger into the next frame.
    ProcessDestroys();
    CompactSequences();
    // Packs only when more than 64 slots and more than a quarter of the list are empty: 65 holes
    // in 200 slots are packed (260 > 200), 65 in 300 are not. No loop over these lists is running
    // at this point, so indexes may shift.
    if (freeSlots_ > 64 && freeSlots_ * 4 > components_.size()) {
        for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
            std::erase(*list, nullptr);
        freeSlots_ = 0;
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
    store_->SaveWhenDue(time_.unscaledTime);
    inFrame_ = false;
}

void Engine::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quitRequested_; ++i) Frame(FrameSeconds());
}

// The target is an absolute tick count, so a frame that runs several ticks needs no bookkeeping.
// With ticks of 0.02 s, one tick left, 0.005 s accumulated and a scale of 1, the last frame is cut
// to 0.015 s; at a scale of 2 it would be 0.0075 s.
void Engine::RunTicks(int64_t ticks) {
    const int64_t target = time_.fixedTickCount + ticks;
    while (time_.fixedTickCount < target && !quitRequested_) {
        double frame = FrameSeconds();
        double scale = time_.timeScale > 0 ? time_.timeScale : 1;
        int64_t remaining = target - time_.fixedTickCount;
        // Shorten the last frame so it stops exactly on the target tick.
        double needed = (remaining * time_.fixedDeltaTime - time_.fixedAccumulator) / scale;
        if (time_.timeScale <= 0) {
            Debug::LogWarning("RunTicks with a time scale of 0 never reaches a tick");
            return;
        }
        // Half the tick epsilon makes sure rounding does not leave the frame just short of the
        // target, while staying too small to bring on another tick.
        Frame(std::min(frame, needed + kTickEpsilon / 2));
    }
}

// The last frame is shortened to fit: 0.05 s at 30 frames per second gives one frame of 0.0333 s
// and one of 0.0167 s. The small tolerance avoids an extra frame for a rounding remainder.
void Engine::RunFor(double seconds) {
    double end = time_.unscaledTime + seconds;
    while (time_.unscaledTime + 1e-9 < end && !quitRequested_)
        Frame(std::min(FrameSeconds(), end - time_.unscaledTime));
}

bool Engine::RunUntil(const std::function<bool()>& condition, double limitSeconds) {
    double end = time_.unscaledTime + limitSeconds;
    // The condition is tested before the first frame and once more after the last, so one that
    // already holds costs no frame and one met in the final frame still counts.
    while (!condition()) {
        if (time_.unscaledTime + 1e-9 >= end || quitRequested_) return false;
        Frame(FrameSeconds());
    }
    return true;
}

int Engine::RunRealtime() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto next = last;
    while (!quitRequested_) {
        auto now = clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Frame(dt);
        // The deadline moves on by whole frame lengths instead of being set from now, so small
        // oversleeps do not add up. A loop less than 250 ms behind runs without sleeping until it
        // has caught up.
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(FrameSeconds()));
        now = clock::now();
        if (next < now - std::chrono::milliseconds(250))
            next = now;  // after a stall, do not race to catch up
        std::this_thread::sleep_until(next);
    }
    return exitCode_;
}

// ---- destroy

void Engine::ProcessDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(destroyQueue_);
        for (GameObject* o : batch) DestroyNow(o);
    }
}

void Engine::DestroyNow(GameObject* object) {
    // Objects can be queued twice (a destroyed component, then the whole object); find it first.
    auto locate = [&](GameObject* target) -> bool {
        std::function<bool(const std::vector<std::unique_ptr<GameObject>>&)> walk =
            [&](const std::vector<std::unique_ptr<GameObject>>& list) {
                for (auto& o : list)
                    if (o.get() == target || walk(o->children())) return true;
                return false;
            };
        return walk(activeScene_->roots()) || walk(persistent_.roots());
    };
    // The search only compares addresses and never reads through the pointer, since an object
    // queued twice may already be freed.
    if (!locate(object)) return;

    if (!object->destroyed_) {
        // Only some components were destroyed.
        auto& comps = object->components_;
        for (auto it = comps.begin(); it != comps.end();) {
            Component* c = it->get();
            if (!c->destroyed_) {
                ++it;
                continue;
            }
            StopSequencesOf(c);
            // The flag pairs each OnDisable with an earlier OnEnable and is cleared first, so the
            // hook cannot run twice.
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
            DestroySequenceFramesOf(c);
            if (c->awoken_) c->OnDestroy();
            Unregister(c);
            it = comps.erase(it);
        }
        object->ForgetLookups();
        TouchHierarchy();
        return;
    }

    std::function<void(GameObject*)> disable = [&](GameObject* o) {
        for (auto& c : o->components_) {
            StopSequencesOf(c.get());
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                c->OnDisable();
            }
        }
        for (size_t i = 0; i < o->children_.size(); ++i) disable(o->children_[i].get());
    };
    std::function<void(GameObject*)> finish = [&](GameObject* o) {
        for (auto& c : o->components_) {
            DestroySequenceFramesOf(c.get());
            if (c->awoken_) c->OnDestroy();
            Unregister(c.get());
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ObjectFreed(*o);
        for (size_t i = 0; i < o->children_.size(); ++i) finish(o->children_[i].get());
    };
    // The whole tree is disabled before any part of it is finished, so every OnDisable still finds
    // its parents and children complete. Both passes visit a parent before its children.
    disable(object);
    finish(object);
    TouchHierarchy();

    if (object->parent_) {
        auto& siblings = object->parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == object; });
        if (it != siblings.end()) {
            // Moved out before the erase, so the object's destructor runs at the end of this
            // block, when the list of siblings is consistent again.
            auto owned = std::move(*it);
            siblings.erase(it);
        }
    } else if (object->scene_) {
        auto owned = object->scene_->Release(object);
    }
}

// ---- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Debug::LogError("Unknown scene: " + name);
        return;
    }
    if (inFrame_) {
        // There is a single slot, so the last request made within a frame wins.
        pendingLoad_ = name;
        return;
    }
    ActivateScene(name);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    if (!HasScene(name)) {
        Debug::LogError("Unknown scene: " + name);
        op->isDone = true;
        op->progress = 1;
        return op;
    }
    asyncLoads_.push_back(op);
    return op;
}

void Engine::ApplySceneLoads() {
    // A background load advances each frame and holds at 0.9 until activation is allowed.
    for (size_t i = 0; i < asyncLoads_.size();) {
        auto op = asyncLoads_[i];
        // Starting from 0, progress reads 0.45 and then 0.9 after two frames, and the third can
        // activate the scene. Finished loads also hold while a plain LoadScene is pending, because
        // that one goes first.
        if (op->progress < 0.9f) {
            op->progress = std::min(0.9f, op->progress + 0.45f);
            ++i;
            continue;
        }
        if (!op->allowSceneActivation || !pendingLoad_.empty()) {
            ++i;
            continue;
        }
        asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
        ActivateScene(op->sceneName);
        op->progress = 1;
        op->isDone = true;
        return;  // one scene change per frame
    }
    if (!pendingLoad_.empty()) {
        std::string name;
        name.swap(pendingLoad_);
        ActivateScene(name);
    }
}

void Engine::ActivateScene(const std::string& name) {
    Debug::Log("Loading scene " + name);
    TouchHierarchy();
    std::vector<GameObject*> old;
    for (auto& o : activeScene_->roots()) old.push_back(o.get());
    for (GameObject* o : old) GameObject::Destroy(o);
    // Must come before activeScene_ is moved away: DestroyNow looks for objects in the active
    // scene and would skip these, so their OnDisable and OnDestroy would never run.
    ProcessDestroys();
    auto previous = std::move(activeScene_);
    activeScene_ = std::make_unique<Scene>(name);
    bool wasInFrame = inFrame_;
    inFrame_ = true;  // loads requested while building wait for the next frame's end
    // LoadScene and LoadSceneAsync have both checked the name. An unknown one would insert an
    // empty builder here, and calling that throws.
    builders_[name](*activeScene_);
    inFrame_ = wasInFrame;
    auto listeners = sceneLoaded_;  // a listener may add or remove listeners
    for (auto& [id, listener] : listeners)
        if (sceneLoaded_.count(id)) listener(name);
}

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    // Ids count up from 1 and the map is ordered by id, so listeners are called in the order they
    // were added.
    sceneLoaded_.emplace(++nextSceneLoadedId_, std::move(listener));
    return nextSceneLoadedId_;
}

// ---- sequences

void Engine::ScheduleSequence(std::shared_ptr<SequenceState> state) {
    if (state->scheduled) return;
    state->scheduled = true;
    // Listed before the first resume, so a child started inside it lands later in the list, the
    // order DestroySequenceFramesOf counts on.
    sequences_.push_back(state);
    // Runs at once up to its first wait.
    state->running = true;
    state->handle.resume();
    state->running = false;
}

bool Engine::WaitOver(const SequenceState& s, bool fixedPhase) const {
    using K = SequenceWait::Kind;
    const SequenceWait& w = s.wait;
    // Tick waits end only in the fixed phase and all other waits only in the frame phase, so a
    // sequence is not resumed from the wrong part of the loop.
    if (fixedPhase) return w.kind == K::FixedTicks && time_.fixedTickCount >= w.tick;
    switch (w.kind) {
        case K::None:
            return true;
        case K::NextFrame:
            return time_.frameCount > w.frame;
        case K::Seconds:
            return time_.time + 1e-9 >= w.until;
        case K::RealSeconds:
            return realtimeSinceStartup() + 1e-9 >= w.until;
        case K::FixedTicks:
            return false;
        case K::Condition:
            return w.condition();
        case K::Child:
            return !w.child || w.child->Done();
    }
    return false;
}

void Engine::ResumeSequences(bool fixedPhase) {
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        // The copy keeps the state alive even if the sequence list changes during the resume.
        auto s = sequences_[i];
        if (s->Done() || s->running) continue;
        // A sequence whose owner is disabled is paused, not stopped: its wait stays and is tested
        // again later.
        if (!s->owner || !s->owner->isActiveAndEnabled()) continue;
        if (!WaitOver(*s, fixedPhase)) continue;
        // Cleared before the resume because the sequence sets its next wait while it runs.
        s->wait = {};
        s->running = true;
        s->handle.resume();
        s->running = false;
    }
    sequencesDirty_ = true;
}

void Engine::StopSequencesOf(Component* owner) {
    // The flag spares the search for components that never started a sequence. A null owner gets
    // past it and stops the sequences that have none.
    if (owner && !owner->startedSequence_) return;
    for (auto& s : sequences_)
        if (s->owner == owner) s->stopped = true;
}

void Engine::StopSequencesUnder(const GameObject& root) {
    for (auto& s : sequences_)
        if (s->owner && s->owner->gameObject().Under(root)) s->stopped = true;
}

void Engine::QueueParkedStarts(const GameObject& root) {
    std::vector<Component*> due;
    std::erase_if(parkedStarts_, [&](Component* c) {
        if (!c->gameObject().Under(root)) return false;
        due.push_back(c);
        return true;
    });
    pendingStarts_.insert(pendingStarts_.end(), due.begin(), due.end());
}

// A frame's locals may point into their owner (a guard, a counter): they go while it still exists.
// Later sequences first, since an awaited child may hold references into its parent's frame. A
// sequence still running (its owner destroyed from inside it) keeps its frame until the compaction.
void Engine::DestroySequenceFramesOf(Component* owner) {
    if (!owner || !owner->startedSequence_) return;
    // By index, on a held copy: a frame's locals may start or stop sequences as they go.
    for (size_t i = sequences_.size(); i-- > 0;) {
        std::shared_ptr<SequenceState> s = sequences_[i];
        if (s->owner != owner || s->running || !s->handle) continue;
        s->stopped = true;
        // The handle is emptied before the frame is destroyed, so a call made from one of its
        // locals finds nothing left to destroy twice.
        std::exchange(s->handle, {}).destroy();
    }
}

void Engine::CompactSequences() {
    if (!sequencesDirty_) return;
    sequencesDirty_ = false;
    // Holds the last references until erase_if is finished. Otherwise the locals of a destroyed
    // frame could start a sequence while the list is being rearranged.
    std::vector<std::shared_ptr<SequenceState>> done;
    std::erase_if(sequences_, [&](auto& s) {
        if (!s->Done() || s->running) return false;
        done.push_back(s);
        return true;
    });
    // Frames are destroyed here, outside any resume.
    done.clear();
}

}  // namespace kyx
