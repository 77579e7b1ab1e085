/*
 * Ties a light's fields to their data names, takes its direction from the object's transform, and
 * enters it in the render system's light list, passing the same slot to join and to leave.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform {

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("shadows", &Light::_shadows)
        .Field("skyColor", &Light::_skyColor)
        .Field("horizonColor", &Light::_horizonColor)
        .Field("groundColor", &Light::_groundColor)
        .Field("ambientIntensity", &Light::_ambientIntensity)
        .Field("fogDensity", &Light::_fogDensity)
        .Field("exposure", &Light::_exposure);
}

// Read from the transform on each call, so there is no stored direction to refresh.
glm::vec3 Light::Direction() const {
    return transform().Forward();
}

void Light::JoinFrameLists() {
    // A world without a render system (some tests) draws nothing.
    if (auto* render = world().GetSystem<RenderSystem>()) render->lights().Join(this, _drawSlot);
}

void Light::LeaveFrameLists() {
    if (auto* render = world().GetSystem<RenderSystem>()) render->lights().Leave(_drawSlot);
}

}  // namespace cardrive::platform
