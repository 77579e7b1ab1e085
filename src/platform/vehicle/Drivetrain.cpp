/*
 * Turns pedals and speed into a signed drive force. Each step settles the gear, runs down the
 * shift pause, eases the revolutions and then derives the force from that new state. Gear,
 * revolutions and pause carry over to the next step.
 */
#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace cardrive::platform {

float Drivetrain::GearTopSpeed(int gear) const {
    const int gears = std::max(1, _handling.gears);
    if (gear < 0) return kReverseTopSpeed;
    // Gears spread a little wider at the top, as road cars do.
    const float share = std::pow(static_cast<float>(std::clamp(gear, 1, gears)) / gears, 0.85f);
    // The top gear reaches 5% past the car's top speed. With 180 km/h and 5 gears, first ends near
    // 13.4 m/s.
    return _handling.topSpeed / 3.6f * 1.05f * share;
}

float Drivetrain::Step(float forwardSpeed, float forward, float backward, bool engineOn,
                       bool shifting, float dt) {
    const int gears = std::max(1, _handling.gears);
    if (shifting) {
        int wanted = _gear;
        if (backward > 0.0f && forward == 0.0f && forwardSpeed < 0.5f) {
            wanted = -1;
        } else if (_gear < 0 && forward > 0.0f) {
            wanted = 1;
        } else if (_gear > 0) {
            // Up at 95% of this gear, down at 60% of the one below: the gap stops the gearbox
            // hunting between two gears.
            if (_gear < gears && forwardSpeed > GearTopSpeed(_gear) * 0.95f) wanted = _gear + 1;
            if (_gear > 1 && forwardSpeed < GearTopSpeed(_gear - 1) * 0.6f) wanted = _gear - 1;
        }
        if (wanted != _gear) {
            _gear = wanted;
            _clutchTimer = kShiftSeconds;
        }
    }
    _clutchTimer = std::max(0.0f, _clutchTimer - dt);

    const float pedal = _gear < 0 ? backward : forward;
    const float speed = std::abs(forwardSpeed);
    const float inGear = std::clamp(speed / GearTopSpeed(_gear), 0.0f, 1.0f);
    const float target =
        kIdleRpm + (kMaxRpm - kIdleRpm) * std::max(inGear, engineOn ? pedal * 0.25f : 0.0f);
    // The needle moves quickly but not at once.
    _rpm += (target - _rpm) * std::min(1.0f, dt * 12.0f);
    if (!engineOn) _rpm = 0.0f;

    if (!engineOn || _clutchTimer > 0.0f || pedal <= 0.0f) return 0.0f;
    if (_gear < 0 && speed >= kReverseTopSpeed) return 0.0f;
    // The floor of 1 m/s avoids dividing by zero; 100 kW at 20 m/s gives 5000 N.
    const float byPower = _handling.power * 1000.0f / std::max(speed, 1.0f);
    const float push = std::min(_handling.maxDriveForce, byPower) * pedal;
    return _gear < 0 ? -push : push;
}

}  // namespace cardrive::platform
