#pragma once

namespace cardrive::platform {
class World;
}

namespace cardrive {

// Puts the stored graphics quality level (a fresh installation's: 1) in force, so the game
// draws at the player's level from its first frame, before any scene with settings starts.
void ApplyStoredQuality(platform::World& world);

}  // namespace cardrive
