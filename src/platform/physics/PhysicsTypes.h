#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers the physics components.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
