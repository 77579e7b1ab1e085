/*
 * Connects coroutines to the scheduler. Each awaiter records in the routine's RoutineState what it
 * waits for and since when, and the scheduler reads that to choose when to resume. A Routine owns
 * its coroutine frame until Start releases it; from then on the state holds the handle and the
 * scheduler destroys it.
 */
#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace cardrive::platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();  // never started
}

// Only marks the end. The frame stays suspended until RoutineScheduler::Resume gets control back,
// sees finished and destroys it.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (RoutineState* s = h.promise().state) s->finished = true;
}

// Rethrows to learn the type. As nothing leaves this function, the coroutine goes on to its final
// suspend and counts as finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("a routine stopped on an unknown error");
    }
}

bool RoutineHandle::IsRunning() const {
    return _state && !_state->finished && !_state->stopped;
}

void RoutineHandle::Stop() {
    if (_state && _state->scheduler) _state->scheduler->Stop(_state);
}

namespace {
RoutineState& StateOf(Routine::Handle h) {
    return *h.promise().state;
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    s.wait = WaitKind::Frame;
    // A wait begun in frame 10 is skipped for the rest of frame 10 and resumes in frame 11 at the
    // earliest.
    s.sinceFrame = s.scheduler->time().frameCount;
}

void NextFixedStep::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    s.wait = WaitKind::FixedStep;
    s.sinceFixedStep = s.scheduler->FixedStepCount();
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    s.wait = WaitKind::ScaledSeconds;
    s.sinceFrame = s.scheduler->time().frameCount;
    s.until = s.scheduler->time().time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    s.wait = WaitKind::RealSeconds;
    s.sinceFrame = s.scheduler->time().frameCount;
    s.until = s.scheduler->time().unscaledTime + seconds;
}

void WaitFor::await_suspend(Routine::Handle h) const {
    RoutineState& s = StateOf(h);
    s.wait = WaitKind::Async;
    s.sinceFrame = s.scheduler->time().frameCount;
    s.operation = operation;
}

Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), {}};
}

bool Routine::ChildAwaiter::await_ready() {
    return !child.IsValid();
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
    RoutineState& parent = StateOf(h);
    started = parent.scheduler->Start(parent.owner, std::move(child));
    // Returning false continues the parent at once, without waiting a frame.
    if (!started || started->finished || started->stopped) return false;  // ended in its first step
    parent.wait = WaitKind::Child;
    parent.child = started;
    // Parent and child now hold each other by shared_ptr; Finish breaks the cycle when either
    // ends.
    started->waitingParent = parent.self.lock();
    return true;
}

}  // namespace cardrive::platform
