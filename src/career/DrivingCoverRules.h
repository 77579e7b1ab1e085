#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// A mission's win and lose panels, the dialogs (which may open over a driving car), and the
// loading overlay of every scene a car drives in cover the car's controls: each must carry
// BlocksDriving, or the on-screen pedals are drawn over it and the player drives under it.
void RegisterDrivingCoverRules(platform::TypeRegistry& registry);

}  // namespace cardrive
