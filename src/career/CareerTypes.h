#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the career's components and records, and its content rules.
void RegisterCareerTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
