/*
 * Keeps a body's settings in the component and passes them on to the world's physics, if it has
 * one. Enabling and disabling join and leave the simulation; setters store the value first, then
 * report the change, so the physics reads the new one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"

namespace cardrive::platform {

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Field("mass", &Rigidbody::_mass)
        .Field("drag", &Rigidbody::_drag)
        .Field("angularDrag", &Rigidbody::_angularDrag)
        .Field("useGravity", &Rigidbody::_useGravity)
        .Field("isKinematic", &Rigidbody::_isKinematic)
        .Field("constraints", &Rigidbody::_constraints)
        .Field("centerOfMass", &Rigidbody::_centerOfMass)
        .Field("interpolate", &Rigidbody::_interpolate)
        .Operation("SetConstraints", &Rigidbody::SetConstraints)
        .Operation("SetKinematic", &Rigidbody::SetKinematic);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Remove(*this);
}

namespace {
// Without physics in the world this does nothing, and the setter's stored value is all that
// changes.
void Changed(Rigidbody& body) {
    if (PhysicsWorld* physics = PhysicsWorld::Of(body.world())) physics->BodyChanged(body);
}
}  // namespace

void Rigidbody::SetMass(float mass) {
    _mass = mass;
    Changed(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = drag;
    Changed(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same mode again never disturbs the simulation.
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed(*this);
}

void Rigidbody::SetConstraints(int mask) {
    // Bits outside the six axes are dropped: 127 becomes 126, 3 becomes 2.
    _constraints = mask & FreezeAll;
    Changed(*this);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
    _centerOfMass = local;
    // The compound is laid out around the centre of mass: rebuild it.
    if (_entry && PhysicsWorld::Of(world())) {
        // Leave before joining, with the new centre already stored.
        OnDisable();
        OnEnable();
    }
}

}  // namespace cardrive::platform
