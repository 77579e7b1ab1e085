#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the prize records and the case's components.
void RegisterPrizeCaseTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
