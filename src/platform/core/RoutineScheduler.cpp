/*
 * Keeps every started routine in one list and resumes those whose wait is over, in two phases:
 * after a fixed step and once for frame-based waits. Start runs the first step itself; later steps
 * go through Resume, and every ending goes through Finish, which destroys the frame and wakes a
 * waiting parent. Ended entries stay in the list with an empty handle until Compact removes them
 * after a pass, so indices hold while routines run.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Time.h"

namespace cardrive::platform {

namespace {
// Float time adds up in steps of 1/60 s; this keeps "N seconds have passed" from missing the
// frame on which they have, by a rounding hair.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// The id is tested before owner is dereferenced, so the pointer is followed only while its
// component is alive.
bool RoutineScheduler::OwnerCanRun(const RoutineState& state) {
    return state.owner && EngineObject::IsAlive(state.ownerId) && !state.owner->_destroying &&
           !state.owner->_destroyed;
}

std::shared_ptr<RoutineState> RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.IsValid()) return nullptr;
    // A routine belongs to a live component that is not on its way out (a child routine
    // awaited by a parent inherits the parent's owner): anything else would outlive it.
    if (!owner || !owner->IsAlive() || owner->_destroying || owner->_destroyed) return nullptr;
    Routine::Handle h = routine.Release();
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    // Weak, so the state does not keep itself alive; ChildAwaiter uses it to get a shared_ptr from
    // the promise's raw pointer.
    state->self = state;
    state->scheduler = this;
    state->owner = owner;
    state->ownerId = owner->Id();
    ++owner->_routineCount;
    // Must be set before the first step, because the awaiters dereference it.
    h.promise().state = state.get();
    _routines.push_back(state);
    Resume(state);  // the first step runs at once
    return state;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (!state->handle || state->finished || state->stopped) return;
    if (!OwnerCanRun(*state)) {
        Stop(state);  // its owner is gone or going: the routine ends where it waits
        return;
    }
    // While this is set, Stop only marks the routine: destroying a coroutine that is not suspended
    // is undefined behaviour.
    state->running = true;
    // Cleared before resuming, since the step itself records its next wait.
    state->wait = WaitKind::None;
    state->operation.reset();
    state->handle.resume();
    state->running = false;
    if (state->finished || state->stopped) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    // The empty handle makes a second call do nothing, so the owner's count drops once per
    // routine.
    if (!state.handle) return;
    state.handle.destroy();
    state.handle = {};
    state.finished = true;
    state.operation.reset();
    if (state.owner && EngineObject::IsAlive(state.ownerId)) --state.owner->_routineCount;
    _needsCompact = true;
    if (state.child) {
        auto child = std::move(state.child);
        // Unlinked first, so that ending the child does not try to resume this routine.
        child->waitingParent.reset();
        Stop(child);
    }
    if (auto parent = std::move(state.waitingParent)) {
        parent->child.reset();
        // The parent continues within the same call, whether the child ran to its end or was
        // stopped.
        if (parent->wait == WaitKind::Child) Resume(parent);
    }
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || !state->handle || state->stopped) return;
    state->stopped = true;
    if (state->running) return;  // ends when its current step suspends
    Finish(*state);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner || owner->_routineCount == 0) return;
    // Walks by index and rereads the size: Stop can resume a parent that starts more routines, and
    // the growing vector would invalidate iterators.
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto s = _routines[i];
        if (s->owner == owner && s->ownerId == owner->Id()) Stop(s);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        auto s = _routines[i];
        Stop(s);
    }
    _routines.clear();
}

void RoutineScheduler::ResumeAfterFixedStep() {
    ++_fixedSteps;
    // Routines started during this pass lie beyond n and are not visited.
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto s = _routines[i];
        // A wait begun at count 7 resumes at 8; if that step waits again it records 8 and needs 9.
        if (s->wait == WaitKind::FixedStep && !s->running && s->sinceFixedStep < _fixedSteps) {
            Resume(s);
        }
    }
    Compact();
}

void RoutineScheduler::ResumeFrameWaiters() {
    const std::size_t n = _routines.size();
    const std::uint64_t frame = _time.frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        auto s = _routines[i];
        if (s->running || s->finished || s->stopped || s->sinceFrame >= frame) continue;
        bool due = false;
        switch (s->wait) {
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::ScaledSeconds:
                due = _time.time + kTimeEpsilon >= s->until;
                break;
            case WaitKind::RealSeconds:
                due = _time.unscaledTime + kTimeEpsilon >= s->until;
                break;
            case WaitKind::Async:
                due = !s->operation || s->operation->IsDone();
                break;
            // Fixed-step waiters belong to ResumeAfterFixedStep, and a routine awaiting a child is
            // resumed by the child's Finish.
            default:
                break;
        }
        if (due) Resume(s);
    }
    Compact();
}

std::size_t RoutineScheduler::ActiveCount() const {
    // Ended routines may still be listed, so the handle decides, not the list size.
    return static_cast<std::size_t>(std::count_if(
        _routines.begin(), _routines.end(), [](const auto& s) { return s->handle != nullptr; }));
}

void RoutineScheduler::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const auto& s) { return !s->handle; }),
                    _routines.end());
}

}  // namespace cardrive::platform
