#pragma once

#include "platform/vehicle/VehicleHandling.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cardrive::platform {

struct VehicleInputs;

// The helping hand that makes a slide something a player can hold. Left alone, a car whose rear
// has let go spins within a second or two; with it, the rear stays loose on the throttle at the
// car's own slide angle, steering into the slide opens that angle and counter-steering closes
// it, the front wheels follow the slide by themselves, and letting go of the throttle brings
// the car back straight.
//
// Angles are in radians; the slide angle is the heading's turn away from the direction of
// travel, + when the nose points right of where the car goes (a slide in a right-hand turn).
class DriftAssist {
  public:
    // What the car measures of itself at the start of a step.
    struct Motion {
        float forwardSpeed = 0.0f;   // m/s along the car
        float sidewaysSpeed = 0.0f;  // m/s, + to the car's right
        // m/s, + to the right, at the rear axle: gripping rear tyres keep it near 0 in any turn,
        // so it tells a slide from a tight corner, where the middle of the car moves across.
        float rearSidewaysSpeed = 0.0f;
        bool rearGrounded = false;  // a rear wheel touches the ground
    };
    // What the assist asks of the car for this step.
    struct Help {
        float yawAcceleration = 0.0f;  // rad/s², + turns the nose right
        float rearGrip = 0.0f;         // tyre friction for the rear wheels
        float followSteer = 0.0f;      // rad, steering that points the front wheels along the slide
        float push = 0.0f;             // m/s² along the direction of travel
    };

    // One step of `dt` seconds; `front` is how far ahead of the centre the front axle sits (m).
    Help Step(const Motion& motion, const VehicleInputs& inputs, const VehicleHandling& handling,
              float yawRate, float front, float dt);
    // Forgets the slide (a placed car starts straight).
    void Reset();

    bool IsSliding() const { return _sliding; }
    float SlideAngle() const { return _angle; }

  private:
    bool _sliding = false;
    bool _haveAngle = false;
    float _angle = 0.0f;
    float _rearAngle = 0.0f;  // the rear axle's travel against the nose, as _angle
    float _side = 1.0f;       // which way the nose points while sliding
    float _entrySpeed = 0.0f;
    float _settling = 0.0f;     // seconds left of the steadying after a slide
    float _shortfall = 0.0f;    // the angle missed so far in this slide, rad·s
    float _straightFor = 0.0f;  // seconds the car has run straight
};

}  // namespace cardrive::platform
