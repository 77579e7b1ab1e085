/*
 * Subscribes to the spawner's car event at Awake and points the camera at the car of each
 * announcement. The camera reference is checked every time, so an announcement without a camera
 * does nothing.
 */
#include "garage/FollowCameraBinding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive {

void FollowCameraBinding::Reflect(platform::TypeBuilder<FollowCameraBinding>& type) {
    type.Field("_spawner", &FollowCameraBinding::_spawner).Field("_camera", &FollowCameraBinding::_camera);
}

void FollowCameraBinding::Awake() {
    // A camera set in the scene data wins; otherwise one on this same object is used.
    if (!_camera) _camera = platform::Ref<platform::FollowCamera>(gameObject().GetComponent<platform::FollowCamera>());
    IGettingCar* spawner = _spawner.Get();
    if (!spawner) {
        platform::Log::Error("FollowCameraBinding on '" + gameObject().name() + "': no car spawner to follow");
        return;
    }
    spawner->SubscribeOnGettingCar(this, [this](platform::VehicleController* car) {
        if (platform::FollowCamera* camera = _camera.Get()) camera->SetTarget(car);
    });
}

}  // namespace cardrive
