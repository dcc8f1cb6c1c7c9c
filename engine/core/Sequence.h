#pragma once
// Sequences: C++20 coroutines owned by a component and resumed by the engine's loop.
// A sequence runs up to its first co_await when started; the engine resumes it when its wait is over.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace kyx {

class Component;

struct SequenceWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, FixedTicks, Condition, Child };
    Kind kind = Kind::None;
    double until = 0;   // Seconds / RealSeconds: the clock value to reach
    int64_t tick = 0;   // FixedTicks: the fixed-tick count to reach
    int64_t frame = 0;  // NextFrame: the frame number it was asked in
    std::function<bool()> condition;
    std::shared_ptr<struct SequenceState> child;
};

struct SequenceState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    SequenceWait wait;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    bool scheduled = false;
    SequenceState() = default;
    SequenceState(const SequenceState&) = delete;
    SequenceState& operator=(const SequenceState&) = delete;
    ~SequenceState() {
        if (handle) handle.destroy();
    }
    bool Done() const { return finished || stopped; }
};

class Sequence {
  public:
    struct promise_type {
        SequenceState* state = nullptr;
        Sequence get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->finished = true;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    const std::shared_ptr<SequenceState>& State() const { return state_; }
    bool Done() const { return !state_ || state_->Done(); }

    // Awaiting a sequence starts it under the same owner and resumes the awaiting one when it ends.
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<SequenceState> state_;
};

// A weak reference to a running sequence, for stopping it early.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool Running() const {
        auto s = state_.lock();
        return s && !s->Done();
    }
    void Stop() const {
        if (auto s = state_.lock()) s->stopped = true;
    }

  private:
    std::weak_ptr<SequenceState> state_;
};

struct WaitAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// Scaled game time.
struct WaitForSeconds : WaitAwaitable {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const;
};
// Unscaled wall-clock time of the loop (virtual in headless mode).
struct WaitForSecondsRealtime : WaitAwaitable {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    void await_suspend(Sequence::Handle h) const;
};
// Resumes right after the n-th following fixed tick.
struct WaitForFixedTicks : WaitAwaitable {
    int64_t ticks;
    explicit WaitForFixedTicks(int64_t n) : ticks(n) {}
    void await_suspend(Sequence::Handle h) const;
};
struct NextFrame : WaitAwaitable {
    void await_suspend(Sequence::Handle h) const;
};
// Polled once per frame after Update; resumes the frame it first holds.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};

}  // namespace kyx
