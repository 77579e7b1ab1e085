#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// The 2D layout of a UI object, kept beside its Transform. Anchors are fractions of the
// parent's rect, the pivot a fraction of this rect; the object's Transform sits at the pivot.
// The anchored position is the pivot's offset from the anchor point and lives in the
// Transform, so moving the Transform moves the rect and the two never disagree.
// Data fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta".
class RectTransform : public Component {
  public:
    static void Reflect(TypeBuilder<RectTransform>& type);

    const glm::vec2& anchorMin() const { return _anchorMin; }
    const glm::vec2& anchorMax() const { return _anchorMax; }
    const glm::vec2& pivot() const { return _pivot; }
    const glm::vec2& sizeDelta() const { return _sizeDelta; }
    // Each setter keeps the anchored position.
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& pivot);
    void SetSizeDelta(const glm::vec2& sizeDelta);
    // Sets the size directly (sizeDelta for anchors that do not stretch).
    void SetSize(const glm::vec2& size);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);

    // This rect's size in its own local units.
    glm::vec2 Size() const;
    // Lower-left corner relative to the pivot, in local units.
    glm::vec2 LocalMin() const { return -_pivot * Size(); }
    // Corners in world units (screen pixels below a screen-space canvas), counter-clockwise
    // from the lower left.
    std::array<glm::vec3, 4> WorldCorners() const;
    bool ContainsWorldPoint(const glm::vec2& point) const;
    // The world point at a fraction of this rect (0,0 lower left .. 1,1 upper right).
    glm::vec3 WorldPointAt(const glm::vec2& fraction) const;
    glm::vec2 WorldToLocal(const glm::vec2& point) const;

    // Places the pivot at a point of the parent's local space (used by layout groups).
    void SetLocalPivotPosition(const glm::vec2& local);

    // Keeps the anchored position when the parent's size changed (screen resize, layout).
    void Relayout();

    void Awake() override;

  private:
    glm::vec2 ParentSize() const;
    glm::vec2 ParentPivot() const;
    glm::vec2 AnchorPoint() const;

    glm::vec2 _anchorMin{0.5f, 0.5f};
    glm::vec2 _anchorMax{0.5f, 0.5f};
    glm::vec2 _pivot{0.5f, 0.5f};
    glm::vec2 _anchoredPosition{0.0f};  // authored; the Transform holds it afterwards
    glm::vec2 _sizeDelta{100.0f, 100.0f};
    glm::vec2 _appliedAnchor{0.0f};
    bool _placed = false;
};

}  // namespace cardrive::platform
