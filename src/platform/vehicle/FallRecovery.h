#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSource.h"

namespace cardrive::platform {

// The safety net under a driving scene: a car of its source (the scene's car spawner) that has
// fallen below the floor (off the ground's edge, or through it) is put back on the drivable area
// at rest, at the nearest point a little inside its edge, facing the middle, with the cameras
// following it snapped behind it. The scene's walls keep cars in; this catches what they miss.
// While something in the scene has a better place for the car (a mission: where its attempt
// started), the car comes back there instead.
class FallRecovery : public Component {
  public:
    static void Reflect(TypeBuilder<FallRecovery>& type);

    void Awake() override;
    void Update() override;

    void SetCar(VehicleController* car) { _car = Ref<VehicleController>(car); }
    void SetArea(glm::vec2 min, glm::vec2 max) {
        _areaMin = min;
        _areaMax = max;
    }
    void SetFloor(float floor) { _floor = floor; }
    // A fallen car comes back at this pose, at rest, for as long as `owner` lives and has not
    // cleared it; a later call (a new attempt) takes over.
    void SetReturnPose(Component* owner, const glm::vec3& position, const glm::quat& rotation);
    // Clears the pose only if `owner` set it: the attempt that replaced it keeps its own.
    void ClearReturnPose(const Component* owner);
    bool HasReturnPose() const { return _returnPose && _returnPose->owner; }
    // How many times a car was put back, for logs and tests.
    int recoveries() const { return _recoveries; }

  private:
    struct ReturnPose {
        Ref<Component> owner;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void PutBack(VehicleController& car);
    void PutBackAt(VehicleController& car, const glm::vec3& position, const glm::quat& rotation);

    Ref<VehicleSource> _carSource;
    Ref<VehicleController> _car;
    float _floor = -20.0f;       // metres; below this a car has left the world
    glm::vec2 _areaMin{-50.0f};  // the drivable area, x and z
    glm::vec2 _areaMax{50.0f};
    float _margin = 8.0f;  // how far inside the area's edge the car comes back
    int _recoveries = 0;
    std::optional<ReturnPose> _returnPose;
};

}  // namespace cardrive::platform
