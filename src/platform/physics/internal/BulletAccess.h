#pragma once

// The simulation behind PhysicsWorld, for the engine layer's own .cpp files (the vehicle
// package). Never include this from a header.

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cardrive::platform {

class PhysicsWorld;
class Rigidbody;
class Collider;

namespace physics {

// Collision groups: who meets whom, and what a ray sees (triggers are never hit by rays).
enum Group : int {
    kDynamicGroup = 1,
    kStaticGroup = 2,
    kKinematicGroup = 4,
    kStaticTriggerGroup = 8,
    kMovingTriggerGroup = 16,
    kRayGroup = 32,
};
inline constexpr int kRayMask = kDynamicGroup | kStaticGroup | kKinematicGroup;

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

btDiscreteDynamicsWorld& DynamicsWorld(PhysicsWorld& world);
// The body's simulation object with its shape up to date; null when it is not in a world.
btRigidBody* BulletBody(Rigidbody& body);
// The collider a simulation object and a compound child index stand for.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);

}  // namespace physics
}  // namespace cardrive::platform
