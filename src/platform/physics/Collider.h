#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cardrive::platform {

class Rigidbody;
struct Mesh;

// The shape a collider gives the physics world, in the collider's own space before scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};  // box: full size
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    const Mesh* mesh = nullptr;
};

// Base of the colliders. A collider on an object with a rigid body above it (itself or a
// parent) is part of that body; otherwise it is static, and moving its transform moves it.
// A trigger never pushes: it reports bodies entering and leaving it.
// Data fields: "isTrigger", "center" (offset in the object's space).
class Collider : public Component {
  public:
    bool isTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    // The body this collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape Shape() = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // The fields every collider has, for the shapes' own Reflect.
    template <class T>
    static void ReflectCommon(TypeBuilder<T>& type) {
        type.Field("isTrigger", &Collider::_isTrigger).Field("center", &Collider::_center);
    }
    // The shape changed: the world rebuilds what uses it.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    void* _entry = nullptr;  // the physics world's record of this collider, while registered
};

}  // namespace cardrive::platform
