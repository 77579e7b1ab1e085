#pragma once

#include <optional>

namespace cardrive::platform {
class World;
class WindowHost;
}  // namespace cardrive::platform

namespace cardrive::app {

// The game's own Quit (its pause panels) has been pressed. Read between frames only: the
// press runs inside a button's callback, in the middle of a frame.
bool QuitAsked(platform::World& world);

// Plays frames in the window, timed by the clock, until the player closes the window or presses
// the game's Quit, or until `limit` frames have run. Returns the frames played.
int PlayInWindow(platform::World& world, platform::WindowHost& window, std::optional<int> limit);

}  // namespace cardrive::app
