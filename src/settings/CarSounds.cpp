/*
 * Applies one mute state to a car and its wheels, and lets a caller hear of sources created
 * afterwards, since SetMuted reaches only those that exist when it runs.
 */
#include "settings/CarSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cardrive::CarSounds {

namespace {
// Serves the controller and a wheel alike, as both are passed as a VehiclePart.
void SetPartMuted(const platform::VehiclePart& part, bool muted) {
    for (const auto& source : part.audioSources()) {
        if (platform::AudioSource* s = source.Get()) s->SetMute(muted);
    }
}
}  // namespace

void SetMuted(platform::VehicleController& car, bool muted) {
    SetPartMuted(car, muted);
    for (const auto& wheel : car.wheels()) {
        if (platform::VehicleWheel* w = wheel.Get()) SetPartMuted(*w, muted);
    }
}

void OnSourceCreated(platform::VehicleController& car, const platform::EngineObject* owner,
                     std::function<void()> listener) {
    car.onCreateaudioSource().Subscribe(owner, std::move(listener));
}

}  // namespace cardrive::CarSounds
