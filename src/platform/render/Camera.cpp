/*
 * Turns a camera's settings and its object's transform into left-handed view and projection
 * matrices, and uses both to place world points in the viewport. The aspect ratio comes from the
 * caller on each call, so one camera can serve targets of different shapes. Joining and leaving
 * the render system's camera list share one slot, which identifies the entry to remove.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("projection", &Camera::_projection)
        .Field("fieldOfView", &Camera::_fieldOfView)
        .Field("orthographicSize", &Camera::_orthographicSize)
        .Field("nearClip", &Camera::_nearClip)
        .Field("farClip", &Camera::_farClip)
        .Field("clearColor", &Camera::_clearColor)
        .Field("depth", &Camera::_depth)
        .Field("targetTexture", &Camera::_targetTexture)
        .Field("targetTextureSize", &Camera::_targetTextureSize)
        .Field("drawSky", &Camera::_drawSky);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // The near plane is settled first because the far plane is measured from it: (0, 0) becomes
    // 0.0001 and 0.0011.
    _nearClip = std::max(nearClip, 1e-4f);
    _farClip = std::max(farClip, _nearClip + 1e-3f);
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.Position();
    return glm::lookAtLH(eye, eye + t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float a = aspect > 0.0f ? aspect : 1.0f;
    // Clamped again here because Reflect exposes the fields themselves, so a value can arrive
    // without passing through SetClipPlanes.
    const float nearClip = std::max(_nearClip, 1e-4f);
    const float farClip = std::max(_farClip, nearClip + 1e-3f);
    if (_projection == CameraProjection::Orthographic) {
        // Half the view height, with the width following the aspect: size 5 at aspect 2 spans
        // -10..10 across and -5..5 up.
        const float h = _orthographicSize;
        return glm::orthoLH(-h * a, h * a, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH(glm::radians(std::clamp(_fieldOfView, 1.0f, 179.0f)), a, nearClip,
                              farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // In perspective, w is the distance ahead, so it nears zero for points level with the eye.
    // Behind the camera it is negative and x and y come out flipped, so callers must check that
    // the returned z is positive.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

void Camera::JoinFrameLists() {
    // A world without a render system (some tests) draws nothing.
    if (auto* render = world().GetSystem<RenderSystem>()) render->cameras().Join(this, _drawSlot);
}

void Camera::LeaveFrameLists() {
    if (auto* render = world().GetSystem<RenderSystem>()) render->cameras().Leave(_drawSlot);
}

}  // namespace cardrive::platform
