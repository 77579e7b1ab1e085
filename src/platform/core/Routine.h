#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/Handle.h"

namespace cardrive::platform {

class Component;
class RoutineScheduler;
struct RoutineState;

// Something a routine can wait for: a load, a web request, a scene load.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

// A timed routine: a C++20 coroutine that runs a step, waits, and continues. Created suspended;
// it runs when started on a component (its first step at once). Write routines as member
// functions that take their parameters by value: a coroutine lambda's captures dangle.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting another routine starts it on the same owner and waits until it has ended.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

  private:
    Handle _handle;
};

// What a component keeps to stop one routine later. Empty when the routine was never started.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    void Stop();
    bool IsEmpty() const { return !_state; }

  private:
    std::shared_ptr<RoutineState> _state;
};

enum class WaitKind : std::uint8_t {
    None,
    Frame,
    FixedStep,
    ScaledSeconds,
    RealSeconds,
    Async,
    Child
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of game time, which the time scale slows and stops.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of unscaled time, which the time scale does not touch.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Waits until the operation is done; resumes at the earliest in the next frame.
struct WaitFor {
    // A constructor rather than aggregate initialisation: GCC 12 destroys the converted
    // shared_ptr temporary of `co_await WaitFor{derived}` twice, freeing the operation early.
    template <class Operation>
    explicit WaitFor(const std::shared_ptr<Operation>& op) : operation(op) {}
    // Anything that hands out its operation, such as an asset handle. The routine's frame keeps
    // the handle itself (and with it the load) for as long as the routine lives.
    template <class Holder, class = decltype(std::declval<const Holder&>().Operation())>
    explicit WaitFor(const Holder& holder) : operation(holder.Operation()) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct Routine::ChildAwaiter {
    Routine child;
    std::shared_ptr<RoutineState> started;
    bool await_ready();
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace cardrive::platform
