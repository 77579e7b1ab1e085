/*
 * Stores only values relative to the parent and computes world values by recursing through
 * _parent, so a change to an ancestor shows in the next call with no cache to refresh. World
 * setters go the other way, converting through the parent's inverse into local values. SetParent
 * moves an object between a parent's _children and the world's root list, and keeps the world's
 * ordering data and the object's activation in step with that.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cardrive::platform {

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // yaw about y, then pitch about x, then roll about z
    _localRotation = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                     glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                     glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::LocalEulerAngles() const {
    // Inverse of the y-x-z order above.
    const glm::mat3 m = glm::mat3_cast(_localRotation);
    // In this rotation order the third column is (sin y cos x, -sin x, cos y cos x), which yields
    // pitch and yaw; m[0][1] and m[1][1] yield roll.
    const float sx = -m[2][1];
    // Rounding can push sx just past 1, where asin would return NaN.
    const float x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Beyond about 89.2 degrees of pitch, yaw and roll turn about nearly the same axis, so yaw
        // takes it all: yaw 30, pitch 90, roll 10 comes back as 20, 90, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

glm::vec3 Transform::Position() const {
    return _parent ? glm::vec3(_parent->WorldMatrix() * glm::vec4(_localPosition, 1.0f))
                   : _localPosition;
}

glm::quat Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

// Multiplies axis by axis and ignores the rotations between levels.
glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

void Transform::SetPosition(const glm::vec3& world) {
    // The parent's world matrix must be invertible, so no ancestor may have a scale of 0 on an
    // axis.
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const glm::quat& world) {
    _localRotation = _parent ? glm::inverse(_parent->Rotation()) * world : world;
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

void Transform::RotateLocal(const glm::vec3& axis, float degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would use the
    // parent's. The axis must not be zero, as it is normalized.
    _localRotation = _localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

void Transform::Translate(const glm::vec3& world) {
    SetPosition(Position() + world);
}

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    // Points are scaled, then rotated, then moved: (1,0,0) with scale 2, yaw 90 and position
    // (5,0,0) lands at (5,0,-2).
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::WorldMatrix() const {
    return _parent ? _parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

int Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : std::vector<Transform*>();
    if (!_parent) {
        const auto& roots = _owner.world().Roots();
        auto it = std::find(roots.begin(), roots.end(), &_owner);
        // A parentless object that is not among the world's roots gets -1.
        return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

// A transform counts as a child of itself, which also makes SetParent refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Leaves the object in no list; SetParent then adds it to the new parent or the roots.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    const bool wasActive = _owner.ActiveInHierarchy();
    // Read before the links change, because these values derive from the old ancestors.
    const glm::vec3 position = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    World& world = _owner.world();
    if (_parent) {
        DetachFromParent();
    } else {
        world.RemoveRoot(&_owner);
    }
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
    } else {
        world.AddRoot(&_owner);
    }
    // Last among its new siblings: the order of the world's walks changed.
    _owner._siblingStamp = world.NextSiblingStamp();
    ++world._hierarchyVersion;
    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // Under a parent of scale 2, a world scale of 6 becomes a local 3; the parent's scale must
        // be non-zero on each axis.
        _localScale = scale / parentScale;
    }
    const bool isActive = _owner.ActiveInHierarchy();
    // Moving under an inactive parent, or out of one, can change the effective state, so it is
    // passed on only when it differs.
    if (wasActive != isActive) _owner.PropagateActivation(isActive);
}

}  // namespace cardrive::platform
