#include "platform/vehicle/FallRecovery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/FollowCamera.h"

namespace cardrive::platform {

namespace {
// The ground is looked for from this high over the floor down to the floor.
constexpr float kSearchHeight = 200.0f;
// The car comes back this far over the ground, its wheels settling onto it.
constexpr float kLift = 0.5f;

std::string Point(const glm::vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
           ")";
}
}  // namespace

void FallRecovery::Reflect(TypeBuilder<FallRecovery>& type) {
    type.Field("_carSource", &FallRecovery::_carSource)
        .Field("_floor", &FallRecovery::_floor)
        .Field("_areaMin", &FallRecovery::_areaMin)
        .Field("_areaMax", &FallRecovery::_areaMax)
        .Field("_margin", &FallRecovery::_margin);
}

void FallRecovery::Awake() {
    if (VehicleSource* source = _carSource.Get())
        source->SubscribeVehicle(this, [this](VehicleController* car) { SetCar(car); });
}

void FallRecovery::Update() {
    VehicleController* car = _car.Get();
    if (!car || !car->IsActiveAndEnabled()) return;
    const float y = car->transform().Position().y;
    // A position that is no number at all has left the world too.
    if (std::isfinite(y) && y >= _floor) return;
    PutBack(*car);
}

void FallRecovery::SetReturnPose(Component* owner, const glm::vec3& position,
                                 const glm::quat& rotation) {
    _returnPose = ReturnPose{Ref<Component>(owner), position, rotation};
}

void FallRecovery::ClearReturnPose(const Component* owner) {
    if (_returnPose && _returnPose->owner.Get() == owner) _returnPose.reset();
}

void FallRecovery::PutBack(VehicleController& car) {
    if (_returnPose && !_returnPose->owner) _returnPose.reset();  // its owner is gone
    if (_returnPose) {
        PutBackAt(car, _returnPose->position, _returnPose->rotation);
        return;
    }
    const glm::vec3 from = car.transform().Position();
    const glm::vec2 centre = (_areaMin + _areaMax) * 0.5f;
    glm::vec2 lo = glm::min(_areaMin, _areaMax) + _margin;
    glm::vec2 hi = glm::max(_areaMin, _areaMax) - _margin;
    // An area narrower than twice the margin has only its middle to come back to.
    if (lo.x > hi.x) lo.x = hi.x = centre.x;
    if (lo.y > hi.y) lo.y = hi.y = centre.y;
    glm::vec2 at(from.x, from.z);
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) at = centre;
    at = glm::clamp(at, lo, hi);

    float ground = _floor + kSearchHeight * 0.1f;  // no ground found: well over the floor
    RaycastHit hit;
    if (PhysicsWorld* physics = PhysicsWorld::Of(world());
        physics && physics->Raycast({at.x, _floor + kSearchHeight, at.y}, {0.0f, -1.0f, 0.0f},
                                    kSearchHeight, hit)) {
        ground = hit.point.y;
    }
    const glm::vec3 position(at.x, ground + kLift, at.y);
    const glm::vec2 inward = centre - at;
    const float yaw = glm::dot(inward, inward) > 1e-6f ? std::atan2(inward.x, inward.y) : 0.0f;
    PutBackAt(car, position, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void FallRecovery::PutBackAt(VehicleController& car, const glm::vec3& position,
                             const glm::quat& rotation) {
    const glm::vec3 from = car.transform().Position();
    car.Teleport(position, rotation, 0.0f);
    SnapCamerasFollowing(world(), car);
    ++_recoveries;
    Log::Info("car '" + car.gameObject().name() + "' fell off the world at " + Point(from) +
              "; put back on the ground at " + Point(position));
}

}  // namespace cardrive::platform
