#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSource.h"

namespace cardrive::platform {

// Sits behind and above the car it was given and looks at it, turning after the car's heading
// with some lag, and round to the side or back on the player's camera look axis; a building or
// wall between it and the car brings it in front of that. When it is created it joins the car
// event of its source (the scene's car spawner), so it follows every car announced from then on.
// Given no car (or when its car is destroyed) it stays where it is. An orbit angle gives a
// showroom view from the side.
class FollowCamera : public Component {
  public:
    static void Reflect(TypeBuilder<FollowCamera>& type);

    void Awake() override;

    void SetTarget(VehicleController* car);
    VehicleController* target() const { return _target.Get(); }

    void LateUpdate() override;
    // Places the camera at its resting pose behind the target at once.
    void SnapToTarget();

  private:
    glm::vec3 DesiredPosition(const VehicleController& car) const;
    static float HeadingOf(const VehicleController& car);
    void LookAtCar(const glm::vec3& position, const VehicleController& car);
    // The wanted position, or the nearest one before a fixed collider in the way from the car.
    glm::vec3 ClearOfWalls(const VehicleController& car, const glm::vec3& wanted);

    static constexpr float kPivotHeight = 1.2f;   // m above the car's origin the view is kept from
    static constexpr float kWallMargin = 0.3f;    // m kept between the camera and a wall
    static constexpr float kClosest = 0.5f;       // m from the pivot, however near the wall
    static constexpr float kPassThrough = 0.05f;  // m past a moving body before casting on
    static constexpr int kMaxCasts = 4;
    static constexpr float kRiseWhenNear = 4.0f;  // m higher at the car, less as the wall recedes

    Ref<VehicleSource> _carSource;
    Ref<VehicleController> _target;
    float _distance = 6.0f;
    float _height = 2.5f;
    float _orbitAngle = 0.0f;       // degrees around the car from straight behind (a showroom view)
    float _followSharpness = 5.0f;  // per second; higher follows more tightly
    float _headingSharpness = 3.0f;  // per second, for turning after the car
    float _heading = 0.0f;           // degrees, eased after the car's
};

// Snaps every camera of the world that follows `car` behind it: after the car has been placed
// somewhere new, so no camera sweeps across the world to catch up.
void SnapCamerasFollowing(World& world, const VehicleController& car);

}  // namespace cardrive::platform
