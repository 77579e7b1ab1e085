#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace cardrive::platform {

// Axes a body may be held on. FreezeAll (126) holds it still; 0 frees it.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body made of the colliders on its object and on children without a body of
// their own. A kinematic body follows its transform and pushes others; a dynamic one is moved
// by the world, which writes its pose into the transform after each step and, between steps,
// a pose blended between the last two (so it is drawn smoothly at any frame rate). Setting the
// transform of a dynamic body places it there.
// Data fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints",
// "centerOfMass" (in the object's space), "interpolate".
class Rigidbody : public Component {
  public:
    static void Reflect(TypeBuilder<Rigidbody>& type);

    float mass() const { return _mass; }
    void SetMass(float mass);
    float drag() const { return _drag; }
    float angularDrag() const { return _angularDrag; }
    void SetDrag(float drag);
    bool isKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    int constraints() const { return _constraints; }
    void SetConstraints(int mask);
    bool useGravity() const { return _useGravity; }
    const glm::vec3& centerOfMass() const { return _centerOfMass; }
    void SetCenterOfMass(const glm::vec3& local);
    bool interpolate() const { return _interpolate; }

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Where the simulation has the body now (the transform may show a blend between steps).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Places the body at once, as a teleport: no blending from the old pose.
    void MovePose(const glm::vec3& position, const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = FreezeNone;
    glm::vec3 _centerOfMass{0.0f};
    bool _interpolate = true;
    // Kept while the body is not in a world, applied when it joins one.
    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    void* _entry = nullptr;
};

}  // namespace cardrive::platform
