#include "platform/vehicle/VehicleController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"

namespace cardrive::platform {

void VehicleWheel::Reflect(TypeBuilder<VehicleWheel>& type) {
    type.Field("_radius", &VehicleWheel::_radius).Field("_model", &VehicleWheel::_model);
}

void VehicleController::Reflect(TypeBuilder<VehicleController>& type) {
    type.Field("_data", &VehicleController::_data)
        .Field("_handler", &VehicleController::_handler)
        .Field("_wheels", &VehicleController::_wheels)
        .Operation("StartEngine", &VehicleController::StartEngine)
        .Operation("StopEngine", &VehicleController::StopEngine);
}

void ChangeWheels(VehicleController& car, const ObjectTemplate& wheelTemplate,
                  bool fitColliderRadius) {
    World& world = car.world();
    for (const Ref<VehicleWheel>& wheelRef : car.wheels()) {
        VehicleWheel* wheel = wheelRef.Get();
        if (!wheel) continue;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (GameObject* old = wheel->model()) {
            position = old->transform().LocalPosition();
            rotation = old->transform().LocalRotation();
            // The old model leaves at once from the wheel's point of view; the object itself
            // goes at the end of the frame like every destroy.
            old->SetActive(false);
            world.Destroy(old);
        }
        GameObject* model =
            Instantiate(world, wheelTemplate, &wheel->transform(), position, rotation);
        if (!model) {
            Log::Error("wheel template '" + wheelTemplate.Key() +
                       "' could not be instantiated on '" + car.gameObject().name() + "'");
            wheel->SetModel(nullptr);
            continue;
        }
        if (model->tag() == "Untagged") model->SetTag(car.gameObject().tag());
        wheel->SetModel(model);
        if (fitColliderRadius) wheel->SetRadius(model->transform().LocalScale().y * 0.5f);
    }
}

}  // namespace cardrive::platform
