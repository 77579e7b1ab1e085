#pragma once

#include <functional>

namespace cardrive::platform {
class EngineObject;
class VehicleController;
}  // namespace cardrive::platform

namespace cardrive {

// The car's own audio sources, as the vehicle package collects them on the controller and on
// each wheel.
namespace CarSounds {

// Mutes or unmutes every source of the car and then of each wheel, in wheel order; sources
// that no longer exist are skipped.
void SetMuted(platform::VehicleController& car, bool muted);
// Runs `listener` after each source the car creates, for as long as `owner` lives.
void OnSourceCreated(platform::VehicleController& car, const platform::EngineObject* owner,
                     std::function<void()> listener);

}  // namespace CarSounds

}  // namespace cardrive
