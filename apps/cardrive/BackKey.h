#pragma once

namespace cardrive::platform {
class World;
}

namespace cardrive::app {

// Escape in the game's window, as players expect: presses the scene's own resume button when
// its pause panel is open, else its pause button, exactly as a click would (sounds, panel and
// all). False when the scene shows neither.
bool PressPauseOrResume(platform::World& world);

}  // namespace cardrive::app
