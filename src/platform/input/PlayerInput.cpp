/*
 * Merges what the devices report in a frame into one set of car controls and a look axis. Input
 * clears the last frame's values; each Report after it clamps its numbers and keeps the larger
 * pedal and the steer further from zero.
 */
#include "platform/input/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace cardrive::platform {

namespace {
// NaN and infinity count as rest; clamp alone would let NaN through.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float ClampAxis(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
// The value further from rest wins: a pressed key is not undone by an idle pad.
float Stronger(float a, float b) {
    // On a tie the earlier report stays: -1 followed by 1 gives -1.
    return std::abs(b) > std::abs(a) ? b : a;
}
}  // namespace

PlayerInput* PlayerInput::Of(World& world) {
    return world.GetSystem<PlayerInput>();
}

bool PlayerInput::CanPlayerDrive(const World& world) const {
    return _covers == 0 && IsCarListening() && world.time().timeScale > 0.0f;
}

void PlayerInput::Input(World&) {
    _devices = {};
    _look = 0.0f;
}

void PlayerInput::Report(const VehicleInputs& in, float cameraLook) {
    _devices.throttle = std::max(_devices.throttle, Clamp01(in.throttle));
    _devices.brake = std::max(_devices.brake, Clamp01(in.brake));
    _devices.handbrake = std::max(_devices.handbrake, Clamp01(in.handbrake));
    _devices.steer = Stronger(_devices.steer, ClampAxis(in.steer));
    _look = Stronger(_look, ClampAxis(cameraLook));
}

}  // namespace cardrive::platform
