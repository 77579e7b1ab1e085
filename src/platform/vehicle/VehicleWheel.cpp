/*
 * Poses one wheel and voices its tyre from the contact and pose handed in each physics step; no
 * forces are worked out here. Start makes the looping skid source, and until it exists a step
 * still moves the wheel but stays silent.
 */
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"

namespace cardrive::platform {

namespace {
// Slip at which the tyre starts to squeal, and where it is loudest.
constexpr float kSkidStart = 0.2f;
constexpr float kSkidFull = 0.8f;
}  // namespace

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& type) {
    type.Field("_radius", &VehicleWheel::_radius).Field("_model", &VehicleWheel::_model);
}

void VehicleWheel::Start() {
    _skid = Ref<AudioSource>(CreateAudioSource("generated:skid", 0.0f, true));
}

void VehicleWheel::PhysicsStep(const WheelContact& contact, const WheelPose& pose) {
    _contact = contact;
    Transform& t = transform();
    t.SetLocalPosition(pose.localPosition);
    // The right-hand factor acts first: spin about the axle, then steer about the upright axis.
    // Swapped, the steering axis would turn with the spin and the wheel would wobble.
    t.SetLocalRotation(glm::angleAxis(glm::radians(pose.steerDegrees), glm::vec3(0, 1, 0)) *
                       glm::angleAxis(glm::radians(pose.spinDegrees), glm::vec3(1, 0, 0)));
    AudioSource* skid = _skid.Get();
    if (!skid) return;
    const float slip = contact.grounded
                           ? std::max(std::abs(contact.sidewaysSlip), std::abs(contact.forwardSlip))
                           : 0.0f;
    // A slip of 0.5 gives (0.5 - 0.2) / 0.6 = 0.5; an airborne wheel has slip 0 and clamps to
    // exactly 0, which stops the loop below.
    const float loudness = std::clamp((slip - kSkidStart) / (kSkidFull - kSkidStart), 0.0f, 1.0f);
    skid->SetVolume(loudness);
    if (loudness > 0.0f && !skid->isPlaying()) skid->Play();
    if (loudness == 0.0f && skid->isPlaying()) skid->Stop();
}

}  // namespace cardrive::platform
