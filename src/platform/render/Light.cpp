#include "platform/render/Light.h"

#include "platform/core/GameObject.h"

namespace cardrive::platform {

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Field("color", &Light::_color)
        .Field("intensity", &Light::_intensity)
        .Field("shadows", &Light::_shadows);
}

glm::vec3 Light::Direction() const {
    return transform().Forward();
}

}  // namespace cardrive::platform
