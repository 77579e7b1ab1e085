#include "platform/vehicle/FollowCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive::platform {

void FollowCamera::Reflect(TypeBuilder<FollowCamera>& type) {
    type.Field("_carSource", &FollowCamera::_carSource)
        .Field("_target", &FollowCamera::_target)
        .Field("_distance", &FollowCamera::_distance)
        .Field("_height", &FollowCamera::_height)
        .Field("_orbitAngle", &FollowCamera::_orbitAngle)
        .Field("_followSharpness", &FollowCamera::_followSharpness);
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

glm::vec3 FollowCamera::DesiredPosition(const VehicleController& car) const {
    const Transform& t = car.transform();
    const glm::vec3 behind =
        glm::angleAxis(glm::radians(_orbitAngle), glm::vec3(0.0f, 1.0f, 0.0f)) * -t.Forward();
    return t.Position() + behind * _distance + glm::vec3(0.0f, _height, 0.0f);
}

void FollowCamera::SnapToTarget() {
    VehicleController* car = _target.Get();
    if (!car) return;
    glm::vec3 position = DesiredPosition(*car);
    glm::vec3 look = car->transform().Position() - position;
    transform().SetPositionAndRotation(
        position, glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void FollowCamera::LateUpdate() {
    VehicleController* car = _target.Get();
    if (!car) return;
    float dt = world().time().deltaTime;
    // Frame-rate independent easing towards the resting pose.
    float blend = 1.0f - std::exp(-_followSharpness * dt);
    glm::vec3 position = glm::mix(transform().Position(), DesiredPosition(*car), blend);
    glm::vec3 look = car->transform().Position() - position;
    if (glm::dot(look, look) < 1e-6f) return;
    transform().SetPositionAndRotation(
        position, glm::quatLookAtLH(glm::normalize(look), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace cardrive::platform
