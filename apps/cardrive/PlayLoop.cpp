#include "PlayLoop.h"

#include <algorithm>
#include <chrono>

#include "platform/app/AppPlatform.h"
#include "platform/core/World.h"
#include "platform/window/WindowHost.h"

namespace cardrive::app {

using namespace platform;

namespace {
// A stalled frame (a debugger, a dragged window) counts as this much game time at most.
constexpr float kLongestWindowFrame = 0.1f;
}  // namespace

bool QuitAsked(World& world) {
    const AppPlatform* app = AppPlatform::Of(world);
    return app && app->QuitRequested();
}

int PlayInWindow(World& world, WindowHost& window, std::optional<int> limit) {
    auto last = std::chrono::steady_clock::now();
    int frame = 0;
    while (!limit || frame < *limit) {
        if (!window.PumpEvents()) break;
        const auto now = std::chrono::steady_clock::now();
        const float dt =
            std::min(std::chrono::duration<float>(now - last).count(), kLongestWindowFrame);
        last = now;
        world.RunFrame(dt);
        window.Present();
        ++frame;
        // After the whole frame: the Quit button's callback and everything after it in the
        // frame have run on live objects; the teardown comes only when the loop has returned.
        if (QuitAsked(world)) break;
    }
    return frame;
}

}  // namespace cardrive::app
