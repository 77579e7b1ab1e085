#pragma once

#include "garage/IGettingCar.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/FollowCamera.h"

namespace cardrive {

// Hands every announced car to the scene's follow camera. It joins the car event when it is
// created, so it receives the first car of the scene.
class FollowCameraBinding : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<FollowCameraBinding>& type);
    void Awake() override;

private:
    platform::Ref<IGettingCar> _spawner;
    platform::Ref<platform::FollowCamera> _camera;
};

}  // namespace cardrive
