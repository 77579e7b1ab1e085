#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the garage's components and records.
void RegisterGarageTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
