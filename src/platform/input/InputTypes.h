#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers the player input's components.
void RegisterInputTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
