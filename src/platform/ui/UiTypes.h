#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers every UI component and its fields under its class name ("Button", "Slider", ...).
void RegisterUiTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
