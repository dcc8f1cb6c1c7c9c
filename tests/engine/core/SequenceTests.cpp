/*
 * Checks when coroutine sequences resume and what ends them. Host offers sequences that wait for
 * ticks, scaled seconds, frames or another sequence and note the moment they go on; tests start
 * one through StartSequence, step the engine and compare. A started sequence runs to its first
 * wait inside StartSequence, which is why counters already stand at 1 before any frame. Guarded
 * checks the other end: the frames of unfinished sequences must be destroyed before the component
 * that owns them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace kyx;

namespace {

struct Host : Component {
    std::vector<int64_t> resumedAtTick;
    std::vector<int64_t> resumedAtFrame;
    bool finished = false;

    Sequence Ticks() {
        co_await WaitForFixedTicks(3);
        resumedAtTick.push_back(Time::fixedTickCount());
        co_await WaitForFixedTicks(1);
        resumedAtTick.push_back(Time::fixedTickCount());
        finished = true;
    }
    Sequence Seconds(double s) {
        co_await WaitForSeconds(s);
        resumedAtFrame.push_back(Time::frameCount());
        finished = true;
    }
    Sequence Frames() {
        co_await NextFrame{};
        resumedAtFrame.push_back(Time::frameCount());
        co_await NextFrame{};
        resumedAtFrame.push_back(Time::frameCount());
    }
    // The counter belongs to the test and is reached by pointer, so it has to outlive the
    // sequence. It goes up once before the wait and once after, which shows how far the child got.
    Sequence Child(int* steps) {
        ++*steps;
        co_await WaitForFixedTicks(2);
        ++*steps;
    }
    Sequence Parent(int* steps) {
        // Awaiting a Sequence runs it as a child, and the parent goes on only when the child has
        // ended.
        co_await Child(steps);
        resumedAtTick.push_back(Time::fixedTickCount());
        co_await Child(steps);
        finished = true;
    }
    Sequence Forever(int* count) {
        for (;;) {
            ++*count;
            co_await NextFrame{};
        }
    }
    Sequence Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

TEST(Sequences, ResumeRightAfterTheAskedTick) {
    Engine engine;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    // Starting at 10 shows that waits count from the moment they begin: 10 + 3 = 13, then 13 + 1 =
    // 14.
    engine.RunTicks(10);  // the counter is 10
    h->StartSequence(h->Ticks());
    engine.RunTicks(2);
    EXPECT_TRUE(h->resumedAtTick.empty());
    engine.RunTicks(1);
    EXPECT_EQ(h->resumedAtTick, (std::vector<int64_t>{13}));
    engine.RunTicks(1);
    EXPECT_EQ(h->resumedAtTick, (std::vector<int64_t>{13, 14}));
    EXPECT_TRUE(h->finished);
}

TEST(Sequences, SecondsFollowScaledTimeAndFramesFollowFrames) {
    Engine engine;  // 30 fps
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    engine.time().timeScale = 2.0;
    h->StartSequence(h->Seconds(1.0));
    // At scale 2 a wait of one second takes 0.5 s of unscaled time: 0.49 s is too short, and 0.05
    // s more is enough.
    engine.RunFor(0.49);
    EXPECT_FALSE(h->finished);
    engine.RunFor(0.05);
    EXPECT_TRUE(h->finished);

    auto* f = GameObject::Create("f")->AddComponent<Host>();
    int64_t start = engine.time().frameCount;
    f->StartSequence(f->Frames());
    engine.RunFrames(3);
    // The third frame adds nothing, as the sequence has ended after its two waits.
    EXPECT_EQ(f->resumedAtFrame, (std::vector<int64_t>{start + 1, start + 2}));
}

TEST(Sequences, AwaitedChildRunsToItsEndFirst) {
    Engine engine;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int steps = 0;
    h->StartSequence(h->Parent(&steps));
    EXPECT_EQ(steps, 1) << "a started sequence runs up to its first wait at once";
    engine.RunTicks(2);
    engine.RunFrames(1);
    // The first child's second step made it 2, and the parent then began the second child, which
    // made it 3.
    EXPECT_EQ(steps, 3);
    ASSERT_EQ(h->resumedAtTick.size(), 1u);
    engine.RunTicks(4);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(h->finished);
}

TEST(Sequences, EndWithTheirOwner) {
    Engine engine;
    auto* go = GameObject::Create("h");
    auto* h = go->AddComponent<Host>();
    int count = 0;
    auto handle = h->StartSequence(h->Forever(&count));
    engine.RunFrames(5);
    // One pass inside StartSequence and one in each of the five frames.
    EXPECT_EQ(count, 6);
    go->SetActive(false);  // deactivation stops the owner's sequences
    engine.RunFrames(5);
    EXPECT_EQ(count, 6);
    EXPECT_FALSE(handle.Running());

    // Activating the object again does not revive the old sequence, so a new one is started.
    go->SetActive(true);
    count = 0;
    handle = h->StartSequence(h->Forever(&count));
    engine.RunFrames(2);
    GameObject::Destroy(go);
    engine.RunFrames(3);
    // One pass at the start and two in frames. Destroy stops further passes even in the frame that
    // has yet to free the object.
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(handle.Running());
}

TEST(Sequences, StopEndsOneSequence) {
    Engine engine;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int a = 0, b = 0;
    auto ha = h->StartSequence(h->Forever(&a));
    h->StartSequence(h->Forever(&b));
    h->StopSequence(ha);
    engine.RunFrames(3);
    // Only the pass made by StartSequence is left, while the other sequence, 1 + 3 = 4, is not
    // touched.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 4);
}

TEST(Sequences, ExceptionEndsOnlyThatSequence) {
    Engine engine;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto handle = h->StartSequence(h->Throws());
    int count = 0;
    h->StartSequence(h->Forever(&count));
    engine.RunFrames(3);
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(count, 4);
}

TEST(Sequences, WaitUntilResumesTheFrameItHolds) {
    Engine engine;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    bool flag = false, done = false;
    // The pointers are parameters, which are copied into the coroutine's frame. Captures would
    // live in the lambda object instead, and the frame would depend on that object staying alive.
    auto seq = [](bool* f, bool* d) -> Sequence {
        co_await WaitUntil([f] { return *f; });
        *d = true;
    };
    h->StartSequence(seq(&flag, &done));
    engine.RunFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    engine.RunFrames(1);
    EXPECT_TRUE(done);
}

}  // namespace

// A guard in a sequence's frame that writes into its owner when the frame goes.
struct Guarded : Component {
    int guardsRun = 0;
    // Points outside the component, so the test can read the answer after the component is gone.
    bool* guardsRunBeforeTheOwnerWent = nullptr;
    struct Guard {
        Guarded* owner;
        // Writes through the owner, so it must run while the owner still exists.
        ~Guard() { ++owner->guardsRun; }
    };
    Sequence Waits() {
        Guard guard{this};
        // Far longer than the test runs, so the guard goes only when the frame is destroyed and
        // not by the sequence finishing.
        co_await WaitForSeconds(100);
    }
    Sequence ParentOf() {
        Guard guard{this};
        co_await Waits();
    }
    ~Guarded() override {
        // Three guards are expected: one in the plain Waits, one in ParentOf and one in the Waits
        // it awaits. Fewer would mean that a frame outlived its owner.
        if (guardsRunBeforeTheOwnerWent) *guardsRunBeforeTheOwnerWent = guardsRun == 3;
    }
};

TEST(Sequences, FramesOfADestroyedOwnerGoWhileItStillExists) {
    // A component can go with its object or alone, and both ways must destroy the sequence frames
    // first.
    for (bool wholeObject : {true, false}) {
        Engine engine;
        auto* go = GameObject::Create("g");
        auto* g = go->AddComponent<Guarded>();
        bool before = false;
        g->guardsRunBeforeTheOwnerWent = &before;
        g->StartSequence(g->Waits());
        g->StartSequence(g->ParentOf());
        engine.RunFrames(2);
        if (wholeObject)
            GameObject::Destroy(go);
        else
            go->DestroyComponent(g);
        engine.RunFrames(2);
        EXPECT_TRUE(before) << (wholeObject ? "object destroyed" : "component destroyed");
    }
}
