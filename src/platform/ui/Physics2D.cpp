#include "platform/ui/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& type) {
    type.Field("size", &BoxCollider2D::_size).Field("offset", &BoxCollider2D::_offset);
}

void BoxCollider2D::JoinFrameLists() {
    // A world without a UI system (some tests) casts against nothing.
    if (auto* ui = world().GetSystem<UiSystem>()) ui->colliders2D().Join(this, _castSlot);
}

void BoxCollider2D::LeaveFrameLists() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->colliders2D().Leave(_castSlot);
}

namespace {

// Slab test in the collider's local space; returns the entry parameter along the local ray.
bool IntersectBox(const glm::vec2& origin, const glm::vec2& dir, const glm::vec2& min,
                  const glm::vec2& max, float& tEnter) {
    float t0 = 0.0f;
    float t1 = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(dir[axis]) < 1e-12f) {
            if (origin[axis] < min[axis] || origin[axis] > max[axis]) return false;
            continue;
        }
        float a = (min[axis] - origin[axis]) / dir[axis];
        float b = (max[axis] - origin[axis]) / dir[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    tEnter = t0;
    return true;
}

}  // namespace

RaycastHit2D Physics2D::Raycast(World& world, const glm::vec2& origin, const glm::vec2& direction,
                                float maxDistance) {
    RaycastHit2D best;
    const float length = glm::length(direction);
    if (!(length > 0.0f)) return best;
    const glm::vec2 dir = direction / length;

    // The enabled colliders in hierarchy order, so that of two at the same distance the first
    // one a walk of the world would meet wins; no walk: the prize strip casts every physics step.
    for (BoxCollider2D* collider : UiSystem::Of(world).colliders2D().InHierarchyOrder(world)) {
        const Transform& t = collider->transform();
        // Into local space; a local step of the ray maps back to a world distance below.
        const glm::vec2 localOrigin = glm::vec2(t.InverseTransformPoint({origin, 0.0f}));
        const glm::vec2 localAhead = glm::vec2(t.InverseTransformPoint({origin + dir, 0.0f}));
        const glm::vec2 localDir = localAhead - localOrigin;
        const glm::vec2 half = glm::abs(collider->size()) * 0.5f;
        float tEnter = 0.0f;
        if (!IntersectBox(localOrigin, localDir, collider->offset() - half,
                          collider->offset() + half, tEnter)) {
            continue;
        }
        // localDir is one world unit long in world space, so tEnter is a world distance.
        if (tEnter > maxDistance) continue;
        if (!best || tEnter < best.distance) {
            best.collider = collider;
            best.distance = tEnter;
            best.point = origin + dir * tEnter;
        }
    }
    return best;
}

}  // namespace cardrive::platform
