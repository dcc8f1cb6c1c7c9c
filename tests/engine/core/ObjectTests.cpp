/*
 * Checks the life of objects and components: the order of their hooks, what activity, enabling,
 * parking and destruction do to them, how scene loads replace them and how lookups follow.
 * Recording components write a line to a shared journal, which tests clear between steps so that a
 * comparison holds only what the last step caused. Awake, OnEnable and OnDisable run inside the
 * call that switches something on or off, while Start, the updates and the freeing of destroyed
 * objects wait for a frame, so tests step the engine to see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace kyx;

namespace {

// Points at the running test's journal. Components reach it without being handed a reference, so
// tests that use them need the ObjectTest fixture; outside it the pointer is null.
std::vector<std::string>* gJournal = nullptr;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // Entries read "tag.hook", such as "a.Awake", so several recorders on one object can be told
    // apart by tag.
    void Note(const char* hook) { gJournal->push_back(tag_ + "." + hook); }
    std::string tag_;
};

class ObjectTest : public ::testing::Test {
  protected:
    void SetUp() override { gJournal = &journal; }
    // A test's Engine is a local of its body and is gone by now, so hooks run by its destruction
    // still found the journal.
    void TearDown() override { gJournal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(ObjectTest, HooksRunInLifecycleOrder) {
    Engine engine;
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();
    engine.Frame(0.02);  // exactly one tick in this frame
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destroy waits for the end of the frame";
    EXPECT_EQ(GameObject::Find("a"), nullptr) << "a destroyed object is no longer found";
    // Even a frame of no length frees what was marked. The object gets no Update in it, as the
    // journal holds only the two closing hooks.
    engine.Frame(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(ObjectTest, InactiveObjectsAwakeOnFirstActivation) {
    Engine engine;
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent);
    // Adding a component under an inactive parent runs no hook. Awake is put off until the object
    // first becomes active in the hierarchy, and then runs inside SetActive.
    child->AddComponent<Recorder>("c");
    engine.Frame(0.02);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    engine.Frame(0.02);
    EXPECT_TRUE(journal.empty()) << "inactive components get no updates";
}

TEST_F(ObjectTest, DisabledComponentStartsWhenEnabled) {
    Engine engine;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    // Awake and OnEnable already ran in AddComponent, so the journal is cleared after this; what
    // remains open is Start, which has to wait until the component is enabled again.
    r->SetEnabled(false);
    journal.clear();
    engine.Frame(0.0);
    EXPECT_TRUE(journal.empty());
    r->SetEnabled(true);
    engine.Frame(0.0);
    // There is no FixedUpdate here because a frame of 0.0 seconds carries no tick.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(ObjectTest, FindByNameAndChildren) {
    Engine engine;
    auto* root = GameObject::Create("Board");
    auto* row = GameObject::Create("Row3", root);
    EXPECT_EQ(GameObject::Find("Row3"), row);
    EXPECT_EQ(root->FindChild("Row3"), row);
    row->SetActive(false);
    EXPECT_EQ(GameObject::Find("Row3"), nullptr) << "find sees active objects only";
    EXPECT_EQ(root->FindChild("Row3"), row);
}

TEST_F(ObjectTest, WorldPositionFollowsParent) {
    Engine engine;
    auto* parent = GameObject::Create("p");
    parent->transform().localPosition = {10, 0, 0};
    parent->transform().localScale = {2, 2, 1};
    parent->transform().localEulerAngles = {0, 0, 90};
    auto* child = GameObject::Create("c", parent);
    child->transform().localPosition = {1, 0, 0};
    // The parent's scale applies first, then its rotation, then its position: (1, 0, 0) doubles to
    // (2, 0, 0), turns by 90 degrees to (0, 2, 0) and moves to (10, 2, 0).
    Vector3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    // SetPosition takes a world position and has to undo the parent's transform: here the local
    // position becomes (0, 5, 0), which maps back to the world origin.
    child->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().position().y, 0, 1e-4);
}

class Manager : public Singleton<Manager> {
  public:
    void Awake() override {
        // False tells a later copy that another instance holds the place. It must leave before
        // doing any set-up, which is why the journal ends up with one line for three scene loads.
        if (!SingletonAwake()) return;
        gJournal->push_back("Manager.Awake " + gameObject().name);
    }
    int value = 0;
};

TEST_F(ObjectTest, PersistentObjectsSurviveSceneLoadsAndLaterCopiesDestroyThemselves) {
    Engine engine;
    engine.RegisterScene("A", [](Scene&) { GameObject::Create("Manager1")->AddComponent<Manager>(); });
    engine.RegisterScene("B", [](Scene&) {
        GameObject::Create("Manager2")->AddComponent<Manager>();
        GameObject::Create("Local");
    });
    // Outside a frame the load takes effect before the call returns, so the instance can be read
    // on the next line.
    engine.LoadScene("A");
    ASSERT_NE(Manager::instance, nullptr);
    Manager::instance->value = 7;
    Manager* first = Manager::instance;

    engine.LoadScene("B");
    engine.Frame(0.0);
    EXPECT_EQ(engine.activeSceneName(), "B");
    EXPECT_EQ(Manager::instance, first);
    EXPECT_EQ(Manager::instance->value, 7);
    EXPECT_EQ(GameObject::Find("Manager2"), nullptr) << "the later copy destroyed its own object";
    EXPECT_NE(GameObject::Find("Local"), nullptr);

    // Loading A again builds another "Manager1", which must also give way to the first instance.
    engine.LoadScene("A");
    EXPECT_EQ(GameObject::Find("Local"), nullptr) << "scene objects go with their scene";
    EXPECT_EQ(Manager::instance, first);
    EXPECT_EQ(journal, (std::vector<std::string>{"Manager.Awake Manager1"}));
}

TEST_F(ObjectTest, SceneLoadInsideAFrameHappensAtItsEnd) {
    Engine engine;
    engine.RegisterScene("A", [](Scene&) {});
    engine.RegisterScene("B", [](Scene&) {});
    engine.LoadScene("A");
    struct Loader : Component {
        void Update() override {
            // The name is read right after the request: it must still be "A", since a switch in
            // the middle of Update would remove objects the loop is working on.
            Engine::Current()->LoadScene("B");
            sceneDuringUpdate = Engine::Current()->activeSceneName();
        }
        std::string sceneDuringUpdate;
    };
    auto* host = GameObject::Create("host");
    // The host was made while A was active and would go with it. Keeping it lets the test read the
    // loader after B has replaced A.
    GameObject::DontDestroyOnLoad(host);
    auto* loader = host->AddComponent<Loader>();
    engine.Frame(0.0);
    EXPECT_EQ(loader->sceneDuringUpdate, "A");
    EXPECT_EQ(engine.activeSceneName(), "B");
}

TEST_F(ObjectTest, BackgroundLoadHoldsUntilActivationIsAllowed) {
    Engine engine;
    engine.RegisterScene("Empty", [](Scene&) {});
    engine.RegisterScene("Match", [](Scene&) { GameObject::Create("Board"); });
    engine.LoadScene("Empty");
    auto op = engine.LoadSceneAsync("Match");
    // While this is false the load stops at 0.9 and the old scene stays active, however many
    // frames pass. Once it is true, a single frame finishes the operation and builds the scene.
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "Empty");
    op->allowSceneActivation = true;
    engine.Frame(0.0);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "Match");
    EXPECT_NE(GameObject::Find("Board"), nullptr);
}

TEST_F(ObjectTest, DestroyingOneComponentKeepsTheObject) {
    Engine engine;
    auto* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    engine.Frame(0.0);
    journal.clear();
    go->DestroyComponent(r);
    engine.Frame(0.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), go);
}

// A sequence that notes each frame it runs, started with its component.
class Ticker : public Component {
  public:
    // The sequence is started from Start, which runs once per component. Switching the object off
    // ends it, and switching the object on again does not bring it back.
    void Start() override { StartSequence(Tick()); }

  private:
    // Never returns by itself; it ends when its component is switched off or destroyed.
    Sequence Tick() {
        for (;;) {
            gJournal->push_back("ticker.frame");
            co_await NextFrame{};
        }
    }
};

// Parking a tree and unparking it hears as switching it off and on, whatever changed in between:
// a disabled component enabled, an inactive child switched on, an object with a component added;
// the tree is not found meanwhile, its sequences end, and its components neither tick nor start.
TEST_F(ObjectTest, ParkingATreeIsSwitchingItOffAndOn) {
    // Runs one script of changes in a fresh engine and returns its journal. The callback switches
    // the tree off when given true and on when given false, so both ways go through identical
    // steps and their journals can be compared line by line.
    auto run = [&](const std::function<void(GameObject&, bool)>& off) {
        journal.clear();
        Engine engine;
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Recorder>("root");
        GameObject* a = GameObject::Create("a", root);
        a->AddComponent<Recorder>("a");
        auto* late = a->AddComponent<Recorder>("late");
        late->SetEnabled(false);
        a->AddComponent<Ticker>();
        GameObject* b = GameObject::Create("b", root);
        b->SetActive(false);
        b->AddComponent<Recorder>("b");
        engine.RunFrames(2);
        journal.push_back("-- off");
        off(*root, true);
        engine.RunFrames(2);
        journal.push_back(GameObject::Find("a") ? "a found" : "a not found");
        journal.push_back(engine.FindObjectOfType<Recorder>() ? "a recorder found" : "no recorder found");
        // These three changes fall while the tree is off. Their hooks have to wait for the tree to
        // come back, in the same order for both ways.
        late->SetEnabled(true);
        b->SetActive(true);
        GameObject::Create("c", a)->AddComponent<Recorder>("c");
        engine.RunFrames(1);
        journal.push_back("-- on");
        off(*root, false);
        engine.RunFrames(2);
        // The journal is copied before the engine is destroyed, so hooks run by that destruction
        // are not part of the result.
        return journal;
    };
    const auto switched = run([](GameObject& o, bool off) { o.SetActive(!off); });
    const auto parked = run([](GameObject& o, bool off) { o.SetParked(off); });
    EXPECT_EQ(parked, switched);
    // Finds the first matching line, or the end if there is none. A Start or Awake noted too early
    // would therefore sit before "-- on" and fail the comparisons below.
    auto at = [&](const std::string& line) { return std::find(parked.begin(), parked.end(), line); };
    EXPECT_LT(at("-- on"), at("b.Awake"));
    EXPECT_LT(at("-- on"), at("late.Start"));
    EXPECT_NE(at("a not found"), parked.end());
    // Counting runs to the end of the journal, so it also shows that switching on does not restart
    // the sequence.
    EXPECT_EQ(std::count(at("-- off"), parked.end(), "ticker.frame"), 0);
}

// GetComponent keeps its answers per object: they follow every change of its components.
TEST_F(ObjectTest, GetComponentFollowsAddedAndDestroyedComponents) {
    Engine engine;
    auto* go = GameObject::Create("a");
    EXPECT_EQ(go->GetComponent<Ticker>(), nullptr);  // asked before there is one
    auto* first = go->AddComponent<Ticker>();
    EXPECT_EQ(go->GetComponent<Ticker>(), first);
    // Asking for a base type also finds a derived component, the first one added.
    EXPECT_EQ(go->GetComponent<Component>(), first);
    auto* second = go->AddComponent<Ticker>();
    go->DestroyComponent(first);
    EXPECT_EQ(go->GetComponent<Ticker>(), second) << "a destroyed one is passed over at once";
    engine.RunFrames(1);
    EXPECT_EQ(go->GetComponent<Ticker>(), second);
    GameObject::Destroy(go);
    // The object is only marked until the end of the frame, so the pointer can still be used here,
    // but its components no longer count.
    EXPECT_EQ(go->GetComponent<Ticker>(), nullptr);
}

}  // namespace
