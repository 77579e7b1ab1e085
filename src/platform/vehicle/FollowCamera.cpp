#include "platform/vehicle/FollowCamera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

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

glm::vec3 FollowCamera::ClearOfWalls(const VehicleController& car, const glm::vec3& wanted) {
    PhysicsWorld* physics = PhysicsWorld::Of(world());
    if (!physics) return wanted;
    // From above the car's middle towards where the camera would be: the first fixed thing in
    // between (a building, a wall) brings the camera in front of it, so a car backed up to a
    // house is not seen from inside the house. Bodies that move (the car itself, the city's
    // crates and signs) are passed through, and the ray runs above low things such as cones.
    const glm::vec3 pivot = car.transform().Position() + glm::vec3(0.0f, kPivotHeight, 0.0f);
    const glm::vec3 toCamera = wanted - pivot;
    const float length = glm::length(toCamera);
    if (length < 1e-3f) return wanted;
    const glm::vec3 along = toCamera / length;
    float travelled = 0.0f;
    for (int cast = 0; cast < kMaxCasts && travelled < length; ++cast) {
        RaycastHit hit;
        const glm::vec3 from = pivot + along * travelled;
        if (!physics->Raycast(from, along, length - travelled, hit)) return wanted;
        travelled += hit.distance;
        if (hit.collider && hit.collider->attachedRigidbody()) {
            travelled += kPassThrough;
            continue;
        }
        // The nearer the wall, the higher the camera looks down from, so the player sees the
        // car and the road round it rather than the roof at arm's length.
        const float allowed = std::max(travelled - kWallMargin, kClosest);
        const float rise = kRiseWhenNear * (1.0f - allowed / length);
        return pivot + along * allowed + glm::vec3(0.0f, rise, 0.0f);
    }
    return wanted;
}

void FollowCamera::SnapToTarget() {
    VehicleController* car = _target.Get();
    if (!car) return;
    _heading = HeadingOf(*car);
    LookAtCar(ClearOfWalls(*car, DesiredPosition(*car)), *car);
}

void FollowCamera::LateUpdate() {
    VehicleController* car = _target.Get();
    if (!car) return;
    const float dt = world().time().deltaTime;
    // Frame-rate independent easing towards the resting pose, along the shorter way round.
    const float turn = std::remainder(HeadingOf(*car) - _heading, 360.0f);
    _heading += turn * (1.0f - std::exp(-_headingSharpness * dt));
    const float blend = 1.0f - std::exp(-_followSharpness * dt);
    // Eased out again once the way is clear, but pulled in at once: never a frame in a wall.
    LookAtCar(ClearOfWalls(*car, glm::mix(transform().Position(), DesiredPosition(*car), blend)),
              *car);
}

void SnapCamerasFollowing(World& world, const VehicleController& car) {
    std::vector<FollowCamera*> cameras;
    world.FindObjectsOfType(cameras);
    for (FollowCamera* camera : cameras) {
        if (camera->target() == &car) camera->SnapToTarget();
    }
}

}  // namespace cardrive::platform
