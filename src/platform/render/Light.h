#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// The scene's directional light, shining along its object's forward (+z).
// Data fields: "color", "intensity", "shadows".
class Light : public Component {
  public:
    static void Reflect(TypeBuilder<Light>& type);

    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    float intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    bool shadows() const { return _shadows; }
    void SetShadows(bool shadows) { _shadows = shadows; }
    glm::vec3 Direction() const;

  private:
    Color _color = Color::White();
    float _intensity = 1.0f;
    bool _shadows = true;
};

}  // namespace cardrive::platform
