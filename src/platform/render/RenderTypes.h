#pragma once

namespace cardrive::platform {

class TypeRegistry;

// Registers the render components and the "Material" record type.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
