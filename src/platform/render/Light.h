#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// The scene's directional light, shining along its object's forward (+z), and the light of the
// surroundings: a sky gradient from zenith to horizon over a ground colour, which also lights
// every surface from around (and is what shiny ones reflect), and distance fog in the horizon
// colour. Colours as seen (sRGB).
// Data fields: "color", "intensity", "shadows", "skyColor", "horizonColor", "groundColor",
// "ambientIntensity", "fogDensity" (per metre; 0 for none), "exposure".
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

    const Color& skyColor() const { return _skyColor; }
    const Color& horizonColor() const { return _horizonColor; }
    const Color& groundColor() const { return _groundColor; }
    float ambientIntensity() const { return _ambientIntensity; }
    float fogDensity() const { return _fogDensity; }
    float exposure() const { return _exposure; }

  private:
    // Joins (and leaves) the render system's list of what the window draws.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _drawSlot;
    Color _color = Color::White();
    float _intensity = 1.0f;
    bool _shadows = true;
    Color _skyColor{0.32f, 0.52f, 0.82f, 1.0f};
    Color _horizonColor{0.78f, 0.84f, 0.9f, 1.0f};
    Color _groundColor{0.36f, 0.34f, 0.31f, 1.0f};
    float _ambientIntensity = 1.0f;
    float _fogDensity = 0.004f;
    float _exposure = 1.0f;
};

}  // namespace cardrive::platform
