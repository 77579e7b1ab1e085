#pragma once

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehiclePart.h"

namespace cardrive::platform {

class AudioSource;

// What a wheel saw at its last physics step.
struct WheelContact {
    bool grounded = false;
    // Sideways over forward speed of the tyre at its contact (signed, + sliding to the right);
    // 0 without ground contact, so a car in the air never reads as sliding.
    float sidewaysSlip = 0.0f;
    float forwardSlip = 0.0f;  // wheel spin (+) or lock (-) against the ground speed
    glm::vec3 point{0.0f};     // where the tyre touches the ground
};

// The pose the car's simulation gives a wheel in one step.
struct WheelPose {
    glm::vec3 localPosition{0.0f};  // in the wheel's parent's space
    float steerDegrees = 0.0f;
    float spinDegrees = 0.0f;
};

// One wheel of a vehicle: the radius that touches the ground and the model child that is drawn.
// Changing the model never changes the radius unless asked to. In each physics step of its car
// the wheel refreshes its ground-contact report, turns and steers its model and plays its skid
// sound by slip.
class VehicleWheel : public VehiclePart {
  public:
    static void Reflect(TypeBuilder<VehicleWheel>& type);

    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius > 0.0f ? radius : _radius; }

    GameObject* model() const { return _model.Get(); }
    void SetModel(GameObject* model) { _model = Ref<GameObject>(model); }

    // Whether the tyre touches the ground now, and the report of its last step.
    bool IsGrounded() const { return _contact.grounded; }
    const WheelContact& groundHit() const { return _contact; }
    // A report to keep until the wheel's next physics step with a simulated wheel: a wheel off
    // any simulation (tests, tools) keeps it.
    void SetContact(const WheelContact& contact) { _contact = contact; }

    // The wheel's own physics step, run by its car with what the simulation saw.
    void PhysicsStep(const WheelContact& contact, const WheelPose& pose);

    void Start() override;

  private:
    float _radius = 0.35f;
    Ref<GameObject> _model;
    WheelContact _contact;
    Ref<AudioSource> _skid;
};

}  // namespace cardrive::platform
