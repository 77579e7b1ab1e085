#pragma once

#include "platform/vehicle/VehicleHandling.h"

namespace cardrive::platform {

// Engine and gearbox of a car, without the simulation: the push the engine gives at a speed,
// the gear it is in and its revolutions (for the sound and the dashboard). Power-limited: the
// push is the tyres' limit at low speed and power / speed above it, so drag stops the car at
// its top speed. Shifts up near the top of a gear and down near the bottom, with a short
// pause in the drive while the clutch is out.
class Drivetrain {
  public:
    static constexpr float kIdleRpm = 900.0f;
    static constexpr float kMaxRpm = 6500.0f;
    static constexpr float kShiftSeconds = 0.15f;
    static constexpr float kReverseTopSpeed = 25.0f / 3.6f;  // m/s

    void Configure(const VehicleHandling& handling) { _handling = handling; }

    // Drive force along the car (negative backwards) for this step. `forward` 0..1 pushes
    // forwards, `backward` 0..1 in reverse; `shifting` false holds the gear (a car the player
    // cannot control changes no gear).
    float Step(float forwardSpeed, float forward, float backward, bool engineOn, bool shifting,
               float dt);

    int gear() const { return _gear; }  // -1 reverse, 1.. forwards
    float rpm() const { return _rpm; }
    // A gear's top speed in m/s.
    float GearTopSpeed(int gear) const;

  private:
    VehicleHandling _handling;
    int _gear = 1;
    float _rpm = kIdleRpm;
    float _clutchTimer = 0.0f;
};

}  // namespace cardrive::platform
