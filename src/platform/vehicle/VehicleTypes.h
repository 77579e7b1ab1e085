#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers the vehicle package's components.
void RegisterVehicleTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
