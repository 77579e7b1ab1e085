/*
 * Registers the rigid body and the four concrete collider types, each under a name equal to its
 * class name; the abstract Collider base is not registered.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"

namespace cardrive::platform {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Rigidbody>("Rigidbody");
    registry.RegisterComponent<BoxCollider>("BoxCollider");
    registry.RegisterComponent<SphereCollider>("SphereCollider");
    registry.RegisterComponent<CapsuleCollider>("CapsuleCollider");
    registry.RegisterComponent<MeshCollider>("MeshCollider");
}

}  // namespace cardrive::platform
