/*
 * Turns anchors, pivot and size delta into the local position of the object's Transform. Sizes and
 * anchor points are worked out on demand from the parent, up to a canvas or the screen, while the
 * position is stored as anchor point plus anchored position. The anchor last used is remembered,
 * so that Relayout can shift the Transform by the anchor's movement alone.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::_anchorMin)
        .Field("anchorMax", &RectTransform::_anchorMax)
        .Field("pivot", &RectTransform::_pivot)
        .Field("anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("sizeDelta", &RectTransform::_sizeDelta);
}

void RectTransform::Awake() {
    if (gameObject().GetComponent<Canvas>()) return;  // the canvas places itself over the screen
    SetAnchoredPosition(_anchoredPosition);
}

glm::vec2 RectTransform::ParentSize() const {
    const Transform* parent = transform().Parent();
    if (!parent) return UiSystem::Of(world()).ScreenSizeF();
    if (auto* rect = parent->Owner().GetComponent<RectTransform>()) return rect->Size();
    if (auto* canvas = parent->Owner().GetComponent<Canvas>()) {
        return canvas->Size(UiSystem::Of(world()).screen());
    }
    // A parent with neither rect nor canvas counts as a single point: anchors have no effect and
    // the size is sizeDelta alone.
    return glm::vec2(0.0f);
}

glm::vec2 RectTransform::ParentPivot() const {
    const Transform* parent = transform().Parent();
    if (!parent) return glm::vec2(0.0f);  // the screen: origin at its lower left
    if (auto* rect = parent->Owner().GetComponent<RectTransform>()) return rect->pivot();
    return glm::vec2(0.5f);
}

// In the parent's local space, whose origin is the parent's pivot. For a parent 800 wide with
// pivot 0.5, the left edge is -400; anchors 0 to 1 with an own pivot of 0.25 give -400 + 800 *
// 0.25 = -200.
glm::vec2 RectTransform::AnchorPoint() const {
    const glm::vec2 parentSize = ParentSize();
    const glm::vec2 parentMin = -ParentPivot() * parentSize;
    return parentMin + parentSize * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

glm::vec2 RectTransform::Size() const {
    if (auto* canvas = gameObject().GetComponent<Canvas>()) {
        return canvas->Size(UiSystem::Of(world()).screen());
    }
    // Anchors 0 to 1 in a parent 800 wide with a sizeDelta of -20 give 780.
    return (_anchorMax - _anchorMin) * ParentSize() + _sizeDelta;
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Until the first placement the Transform does not yet hold the authored position.
    if (!_placed) return _anchoredPosition;
    return glm::vec2(transform().LocalPosition()) - AnchorPoint();
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    const glm::vec2 anchor = AnchorPoint();
    const glm::vec3 local = transform().LocalPosition();
    transform().SetLocalPosition({anchor + position, local.z});
    _anchoredPosition = position;
    _appliedAnchor = anchor;
    _placed = true;
}

void RectTransform::SetLocalPivotPosition(const glm::vec2& local) {
    SetAnchoredPosition(local - AnchorPoint());
}

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    // Read before the anchors change, because the position is measured from the anchor point they
    // define.
    const glm::vec2 position = anchoredPosition();
    _anchorMin = min;
    _anchorMax = max;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(const glm::vec2& pivot) {
    // The anchor point depends on the pivot when the anchors are apart, so the position is read
    // first here too.
    const glm::vec2 position = anchoredPosition();
    _pivot = pivot;
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeDelta(const glm::vec2& sizeDelta) {
    const glm::vec2 position = anchoredPosition();
    _sizeDelta = sizeDelta;
    SetAnchoredPosition(position);
}

void RectTransform::SetSize(const glm::vec2& size) {
    // Size() solved for sizeDelta: a size of 780 over a stretch of 800 stores -20.
    SetSizeDelta(size - (_anchorMax - _anchorMin) * ParentSize());
}

void RectTransform::Relayout() {
    if (gameObject().GetComponent<Canvas>()) return;
    if (!_placed) {
        SetAnchoredPosition(_anchoredPosition);
        return;
    }
    const glm::vec2 anchor = AnchorPoint();
    if (anchor == _appliedAnchor) return;
    const glm::vec3 local = transform().LocalPosition();
    // Moves by the difference instead of rewriting from _anchoredPosition, which would undo moves
    // made directly on the Transform. An anchor going from 400 to 500 takes a local x of 380 to
    // 480.
    transform().SetLocalPosition({glm::vec2(local) + anchor - _appliedAnchor, local.z});
    _appliedAnchor = anchor;
}

glm::vec3 RectTransform::WorldPointAt(const glm::vec2& fraction) const {
    const glm::vec2 local = LocalMin() + fraction * Size();
    return transform().TransformPoint({local, 0.0f});
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    return {WorldPointAt({0, 0}), WorldPointAt({1, 0}), WorldPointAt({1, 1}), WorldPointAt({0, 1})};
}

glm::vec2 RectTransform::WorldToLocal(const glm::vec2& point) const {
    return glm::vec2(transform().InverseTransformPoint({point, 0.0f}));
}

bool RectTransform::ContainsWorldPoint(const glm::vec2& point) const {
    // Tested in local space, so a rotated or scaled rect is matched by its real shape. All four
    // edges count as inside.
    const glm::vec2 local = WorldToLocal(point);
    const glm::vec2 min = LocalMin();
    const glm::vec2 max = min + Size();
    return local.x >= min.x && local.y >= min.y && local.x <= max.x && local.y <= max.y;
}

}  // namespace cardrive::platform
