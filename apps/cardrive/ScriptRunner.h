#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace cardrive::platform {
class World;
class PreferencesStore;
class LocalAdProvider;
}  // namespace cardrive::platform

namespace cardrive::app {

// What a script reaches besides the world. Empty pointers fall back to the world's own
// services (the preferences store in services(), the ad provider among its systems).
struct ScriptHost {
    platform::PreferencesStore* prefs = nullptr;
    platform::LocalAdProvider* ads = nullptr;
    std::ostream* out = nullptr;  // `log` lines and the summary; std::cout when empty
    std::ostream* err = nullptr;  // the reason a script stopped; std::cerr when empty
    // Writes a PNG of what the window shows; false with the reason. Empty when this run can
    // draw nothing, and `screenshot` then fails with that message.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
    // Called before every frame the script runs; the soak waits for loads in flight here, so
    // its run does not depend on how fast the machine prepares them. Empty in play.
    std::function<void()> beforeFrame;
    // Game time per frame (`--fps`).
    float frameSeconds = 1.0f / 60.0f;
};

// Exit codes of a script run.
inline constexpr int ScriptPassed = 0;
inline constexpr int ScriptExpectationFailed = 1;  // an expectation did not hold
inline constexpr int ScriptError = 2;              // unknown command, bad argument, missing object

// Plays an automation script against the world, headless, at 60 frames per second of game time
// unless the host says otherwise.
// Stops at the first failure with "NAME:LINE: reason" on err.
int RunScript(platform::World& world, std::istream& script, const std::string& scriptName,
              ScriptHost& host);

}  // namespace cardrive::app
