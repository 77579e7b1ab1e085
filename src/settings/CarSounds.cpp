#include "settings/CarSounds.h"

#include "platform/vehicle/VehicleController.h"

namespace cardrive::CarSounds {

void SetMuted(platform::VehicleController& /*car*/, bool /*muted*/) {}

void OnSourceCreated(platform::VehicleController& /*car*/, const platform::EngineObject* /*owner*/,
                     std::function<void()> /*listener*/) {}

}  // namespace cardrive::CarSounds
