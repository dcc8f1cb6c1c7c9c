/*
 * Connects coroutines with the engine's loop through the SequenceState they share. Each
 * await_suspend writes into the wait of the suspended sequence what has to happen before it goes
 * on, as an absolute time, tick or frame, a condition or a child. Every one clears the old wait
 * first, so nothing of an earlier one remains.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace kyx {

Sequence Sequence::promise_type::get_return_object() {
    // The state owns the coroutine frame and destroys it, so the promise inside that frame keeps
    // just a plain pointer back; a shared one would keep both alive forever.
    auto s = std::make_shared<SequenceState>();
    s->handle = Handle::from_promise(*this);
    state = s.get();
    return Sequence(std::move(s));
}

void Sequence::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Sequence ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Sequence ended by an unknown exception");
    }
    // The exception goes no further than the log: a sequence awaiting this one sees it as done and
    // gets no error.
    state->finished = true;
}

bool Sequence::await_suspend(Handle awaiting) {
    SequenceState* parent = awaiting.promise().state;
    if (parent->owner) {
        // The owner is set before scheduling, so the child already belongs to the parent's
        // component when the engine gets it.
        state_->owner = parent->owner;
        Engine::Current()->ScheduleSequence(state_);
    }
    if (state_->Done()) return false;  // finished at once: carry on without a frame's wait
    parent->wait = {};
    parent->wait.kind = SequenceWait::Kind::Child;
    // The shared pointer keeps the child's state alive while the parent waits.
    parent->wait.child = state_;
    return true;
}

void WaitForSeconds::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().state->wait;
    w = {};
    w.kind = SequenceWait::Kind::Seconds;
    // At time 12.5, a wait of 2 seconds stores 14.5.
    w.until = Engine::Current()->time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().state->wait;
    w = {};
    w.kind = SequenceWait::Kind::RealSeconds;
    w.until = Engine::Current()->realtimeSinceStartup() + seconds;
}

void WaitForFixedTicks::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().state->wait;
    w = {};
    w.kind = SequenceWait::Kind::FixedTicks;
    // Zero or negative counts wait one tick: at tick 100, both 0 and 1 give 101, and 3 gives 103.
    w.tick = Engine::Current()->time().fixedTickCount + (ticks > 0 ? ticks : 1);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().state->wait;
    w = {};
    w.kind = SequenceWait::Kind::NextFrame;
    w.frame = Engine::Current()->time().frameCount;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
    auto& w = h.promise().state->wait;
    w = {};
    w.kind = SequenceWait::Kind::Condition;
    // await_ready has already tested the condition, so one that holds at the start never gets
    // here.
    w.condition = condition;
}

}  // namespace kyx
