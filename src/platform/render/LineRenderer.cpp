/*
 * Keeps a strip's points and widths from being set to impossible sizes through the count, point
 * and width setters, and converts the points to world space on request. The same slot is passed
 * when the strip joins and leaves the render system's list.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform {

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
    type.Field("points", &LineRenderer::_points)
        .Field("startWidth", &LineRenderer::_startWidth)
        .Field("endWidth", &LineRenderer::_endWidth)
        .Field("color", &LineRenderer::_color)
        .Field("useWorldSpace", &LineRenderer::_useWorldSpace);
}

// A negative count becomes 0. Growing keeps the points already there and puts the new ones at the
// origin; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) {
    _points.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    if (index < 0 || index >= positionCount()) return;
    _points[static_cast<std::size_t>(index)] = point;
}

void LineRenderer::SetWidths(float startWidth, float endWidth) {
    _startWidth = std::max(startWidth, 0.0f);
    _endWidth = std::max(endWidth, 0.0f);
}

// Both branches return a copy, and local points use the transform as it is at the call.
std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    if (_useWorldSpace) return _points;
    std::vector<glm::vec3> out;
    out.reserve(_points.size());
    for (const glm::vec3& p : _points) out.push_back(transform().TransformPoint(p));
    return out;
}

void LineRenderer::JoinFrameLists() {
    // A world without a render system (some tests) draws nothing.
    if (auto* render = world().GetSystem<RenderSystem>())
        render->lineRenderers().Join(this, _drawSlot);
}

void LineRenderer::LeaveFrameLists() {
    if (auto* render = world().GetSystem<RenderSystem>()) render->lineRenderers().Leave(_drawSlot);
}

}  // namespace cardrive::platform
