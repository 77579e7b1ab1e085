#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSource.h"

namespace cardrive::platform {

// Sits behind and above the car it was given and looks at it. When it is created it joins the
// car event of its source (the scene's car spawner), so it follows every car announced from then
// on. Given no car (or when its car is destroyed) it stays where it is.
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

    Ref<VehicleSource> _carSource;
    Ref<VehicleController> _target;
    float _distance = 6.0f;
    float _height = 2.5f;
    float _orbitAngle = 0.0f;       // degrees around the car from straight behind (a showroom view)
    float _followSharpness = 5.0f;  // per second; higher follows more tightly
};

}  // namespace cardrive::platform
