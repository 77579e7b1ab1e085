#pragma once

namespace cardrive::platform {
class World;
struct WindowOptions;
}  // namespace cardrive::platform

namespace cardrive::app {

// Escape in the game's window, as players expect: presses the scene's own resume button when
// its pause panel is open, else its pause button, exactly as a click would (sounds, panel and
// all). False when the scene shows neither.
bool PressPauseOrResume(platform::World& world);

// Enter, Space, a tap or the pad's A while an intro plays (the camera's sweep over the bay
// before a mission): presses its Skip control as a click would. False when nothing is on show
// to skip, or the game is paused (the pause panel over it has the player's attention).
bool SkipWhatIsOnShow(platform::World& world);

// Escape over a screen laid on the scene (the career or prize screen, a shop, the settings, a
// dialog or an ad that can be closed): presses its way back out, the topmost one a click would
// reach. False when there is none.
bool PressScreenBack(platform::World& world);

// Escape: an intro on show is skipped first (what the player wants out of is the intro; a
// pause panel over a moving camera is no help), then the screen on top is left, otherwise the
// scene pauses or resumes.
bool PressBack(platform::World& world);

// The window lost focus or a game pad was pulled out: a car the player is driving is paused (its
// pause button pressed as a click would), so the mission clock waits for the player. Nothing else
// pauses: the garage, a screen over the car, an intro, a game already paused. False when nothing
// was paused.
bool PauseADrive(platform::World& world);

// The window's keys, taps, pad buttons and focus for the game above: back, skip and pause.
void BindWindowKeys(platform::WindowOptions& options, platform::World& world);

}  // namespace cardrive::app
