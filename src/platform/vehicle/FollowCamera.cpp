#include "platform/vehicle/FollowCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"

namespace cardrive::platform {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& type) {
    type.Field("_carSource", &FollowCamera::_carSource)
        .Field("_target", &FollowCamera::_target)
        .Field("_distance", &FollowCamera::_distance)
        .Field("_height", &FollowCamera::_height)
        .Field("_orbitAngle", &FollowCamera::_orbitAngle)
        .Field("_followSharpness", &FollowCamera::_followSharpness)
        .Field("_headingSharpness", &FollowCamera::_headingSharpness);
}

void FollowCamera::Awake() {
    VehicleSource* source = _carSource.Get();
    if (!source) {
        Log::Warning("FollowCamera on '" + gameObject().name() +
                     "' has no _carSource; it follows only the cars it is handed");
        return;
    }
    source->SubscribeVehicle(this, [this](VehicleController* car) { SetTarget(car); });
}

void FollowCamera::SetTarget(VehicleController* car) {
    _target = Ref<VehicleController>(car);
    if (car) SnapToTarget();
}

float FollowCamera::HeadingOf(const VehicleController& car) {
    const glm::vec3 forward = car.transform().Forward();
    return glm::degrees(std::atan2(forward.x, forward.z));
}

glm::vec3 FollowCamera::DesiredPosition(const VehicleController& car) const {
    const PlayerInput* input = PlayerInput::Of(world());
    const float look = input ? input->cameraLook() * 180.0f : 0.0f;
    const float yaw = glm::radians(_heading + _orbitAngle + look);
    const glm::vec3 behind(-std::sin(yaw), 0.0f, -std::cos(yaw));
    return car.transform().Position() + behind * _distance + glm::vec3(0.0f, _height, 0.0f);
}

void FollowCamera::LookAtCar(const glm::vec3& position, const VehicleController& car) {
    const glm::vec3 look = car.transform().Position() + glm::vec3(0.0f, 0.8f, 0.0f) - position;
    if (glm::dot(look, look) < 1e-6f) return;
    transform().SetPositionAndRotation(
        position, glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void FollowCamera::SnapToTarget() {
    VehicleController* car = _target.Get();
    if (!car) return;
    _heading = HeadingOf(*car);
    LookAtCar(DesiredPosition(*car), *car);
}

void FollowCamera::LateUpdate() {
    VehicleController* car = _target.Get();
    if (!car) return;
    const float dt = world().time().deltaTime;
    // Frame-rate independent easing towards the resting pose, along the shorter way round.
    const float turn = std::remainder(HeadingOf(*car) - _heading, 360.0f);
    _heading += turn * (1.0f - std::exp(-_headingSharpness * dt));
    const float blend = 1.0f - std::exp(-_followSharpness * dt);
    LookAtCar(glm::mix(transform().Position(), DesiredPosition(*car), blend), *car);
}

void SnapCamerasFollowing(World& world, const VehicleController& car) {
    std::vector<FollowCamera*> cameras;
    world.FindObjectsOfType(cameras);
    for (FollowCamera* camera : cameras) {
        if (camera->target() == &car) camera->SnapToTarget();
    }
}

}  // namespace cardrive::platform
