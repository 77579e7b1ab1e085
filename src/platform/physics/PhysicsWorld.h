#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/FrameSystem.h"
#include "platform/physics/Collision.h"

namespace cardrive::platform {

class Collider;
class Rigidbody;
class World;

// The physics of the running scene: colliders, bodies, triggers and ray casts over one
// simulation, stepped once per fixed step. After each step it tells the components of both
// objects of a pair: trigger enter and leave, once each per pair, and collision start when two
// bodies first touch (bodies pushing each other report nothing more; a pair apart for more
// than 0.1 s starts again). Handlers may destroy or deactivate either object.
// The same scene, inputs and frame times give the same motion.
class PhysicsWorld : public FrameSystem {
  public:
    // Gravity in m/s², down the y axis.
    static constexpr float kGravity = 9.81f;
    // A pair is apart this long before touching again counts as a new collision.
    static constexpr double kCollisionRestartSeconds = 0.1;

    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world's physics, or null when the world runs without one (tests of other parts).
    static PhysicsWorld* Of(World& world);

    // Closest hit along the ray from origin (direction need not be unit length) within
    // maxDistance; triggers are not hit. False when nothing is hit.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 RaycastHit& hit);

    std::size_t BodyCount() const;
    std::size_t StaticColliderCount() const;
    std::size_t TriggerCount() const;

    void FixedStep(World& world, float dt) override;
    // Between steps, dynamic bodies show the pose blended between their last two steps.
    void Input(World& world) override;
    void SceneUnloading(World& world) override;

    // Used by the components themselves.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void ColliderChanged(Collider& collider);
    void BodyChanged(Rigidbody& body);

    struct Impl;
    // The simulation itself, for the vehicle package's wheels (internal/BulletAccess.h).
    Impl& impl() { return *_impl; }

  private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardrive::platform
