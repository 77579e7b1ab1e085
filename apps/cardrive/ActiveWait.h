#pragma once
// `until-active PATH [TIMEOUT]` and `until-inactive PATH [TIMEOUT]`: frames run until the object
// at PATH is (or is no longer) active in the hierarchy. A script waits for what the player waits
// for (an overlay to go, a panel to come) instead of guessing a fixed time that a slow machine
// outruns.
#include <chrono>
#include <cmath>
#include <string>

#include "ObjectPath.h"
#include "platform/core/GameObject.h"

namespace cardrive::app {

// How an object wait ended; `code` is 0 (done), 1 (it never happened) or 2 (nothing ever had
// that path: a script error, most likely a misspelt name).
struct ActiveWaitResult {
    int code = 0;
    std::string message;
};

// Checks before each frame, for ceil(timeout / frameSeconds) frames. Past those frames it goes on
// only while the game still has work in flight (a load on a worker thread, which runs in real
// time while headless frames run far faster), and then at most until the time-out has passed on
// the wall clock as well: a loaded machine does not give up on a load that is merely slow, and
// an idle one ends on the same frame every run. An object that was seen and then went away
// (destroyed) counts as inactive. `timeoutText` is how the script wrote the time-out.
template <class RunFrame, class Busy>
ActiveWaitResult WaitUntilActive(const platform::World& world, const std::string& path,
                                 bool wantActive, double timeoutSeconds,
                                 const std::string& timeoutText, float frameSeconds,
                                 RunFrame runFrame, Busy busy) {
    using Clock = std::chrono::steady_clock;
    const double frames = std::ceil(timeoutSeconds / frameSeconds);
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    bool seen = false, present = false;
    std::string missing;
    for (double i = 0;; ++i) {
        std::string error;
        platform::GameObject* object = FindByPath(world, path, error);
        present = object != nullptr;
        if (object) {
            seen = true;
            if (object->ActiveInHierarchy() == wantActive) return {};
        } else if (seen && !wantActive) {
            return {};
        } else {
            missing = error;
        }
        if (i >= frames && (!busy() || Clock::now() >= deadline)) break;
        runFrame();
    }
    if (!seen)
        return {2, "no object at '" + path + "' within " + timeoutText + " s (" + missing + ")"};
    return {1, "'" + path + "' " +
                   (present ? std::string("is still ") + (wantActive ? "inactive" : "active")
                            : std::string("went away")) +
                   " after " + timeoutText + " s"};
}

}  // namespace cardrive::app
