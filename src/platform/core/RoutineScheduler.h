#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace cardrive::platform {

struct Time;

// Internal state of one started routine, shared between the scheduler and RoutineHandles.
struct RoutineState {
    Routine::Handle handle;
    std::weak_ptr<RoutineState> self;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    ObjectId ownerId;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::uint64_t sinceFrame = 0;
    std::uint64_t sinceFixedStep = 0;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<RoutineState> waitingParent;  // a parent awaiting this routine
    std::shared_ptr<RoutineState> child;          // the child this routine awaits
    bool running = false;                         // inside resume() right now
    bool finished = false;
    bool stopped = false;
};

// Runs the routines of one world. Everything happens on the main thread.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::shared_ptr<RoutineState> Start(Component* owner, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAllOf(const Component* owner);
    void StopAll();

    // Frame phases.
    void ResumeAfterFixedStep();
    void ResumeFrameWaiters();

    std::size_t ActiveCount() const;
    const Time& time() const { return _time; }
    std::uint64_t FixedStepCount() const { return _fixedSteps; }

  private:
    friend struct Routine::promise_type::FinalAwaiter;
    static bool OwnerCanRun(const RoutineState& state);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    const Time& _time;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::uint64_t _fixedSteps = 0;
    bool _needsCompact = false;
};

}  // namespace cardrive::platform
