#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// A strip through points, its width going from start to end.
// Data fields: "points", "startWidth", "endWidth", "color", "useWorldSpace".
class LineRenderer : public Component {
  public:
    static void Reflect(TypeBuilder<LineRenderer>& type);

    const std::vector<glm::vec3>& points() const { return _points; }
    int positionCount() const { return static_cast<int>(_points.size()); }
    void SetPositionCount(int count);
    void SetPositions(std::vector<glm::vec3> points) { _points = std::move(points); }
    // Ignored outside 0 .. positionCount-1.
    void SetPosition(int index, const glm::vec3& point);

    float startWidth() const { return _startWidth; }
    float endWidth() const { return _endWidth; }
    void SetWidths(float startWidth, float endWidth);
    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    bool useWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

    // The points in world space.
    std::vector<glm::vec3> WorldPoints() const;

  private:
    // Joins (and leaves) the render system's list of what the window draws.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _drawSlot;
    std::vector<glm::vec3> _points;
    float _startWidth = 0.1f;
    float _endWidth = 0.1f;
    Color _color = Color::White();
    bool _useWorldSpace = true;
};

}  // namespace cardrive::platform
