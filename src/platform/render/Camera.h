#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

enum class CameraProjection : int { Perspective, Orthographic };

// A view of the world from its object, looking along the object's forward (+z).
// Data fields: "projection" (0 perspective, 1 orthographic), "fieldOfView" (vertical degrees),
// "orthographicSize" (half the view height), "nearClip", "farClip", "clearColor", "depth"
// (drawing order), "targetTexture" (a texture name such as "minimap"; empty draws to the
// screen), "targetTextureSize", "drawSky" (the light's sky gradient behind everything instead
// of the clear colour).
class Camera : public Component {
  public:
    static void Reflect(TypeBuilder<Camera>& type);

    CameraProjection projection() const { return _projection; }
    void SetProjection(CameraProjection projection) { _projection = projection; }
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float nearClip() const { return _nearClip; }
    float farClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip);
    const Color& clearColor() const { return _clearColor; }
    void SetClearColor(const Color& color) { _clearColor = color; }
    int depth() const { return _depth; }
    const std::string& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::string name) { _targetTexture = std::move(name); }
    const glm::vec2& targetTextureSize() const { return _targetTextureSize; }
    bool drawSky() const { return _drawSky; }
    void SetDrawSky(bool drawSky) { _drawSky = drawSky; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point to viewport coordinates (0..1 across the view, z the distance ahead).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world, float aspect) const;

  private:
    // Joins (and leaves) the render system's list of what the window draws.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _drawSlot;
    CameraProjection _projection = CameraProjection::Perspective;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    Color _clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    int _depth = 0;
    std::string _targetTexture;
    glm::vec2 _targetTextureSize{256.0f, 256.0f};
    bool _drawSky = false;
};

}  // namespace cardrive::platform
