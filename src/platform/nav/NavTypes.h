/*
 * Declares the call that registers the navigation component with a registry.
 */
#pragma once

namespace cardrive::platform {

class TypeRegistry;
void RegisterNavTypes(TypeRegistry& registry);

}  // namespace cardrive::platform
