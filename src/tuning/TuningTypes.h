#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the tuning's components and records.
void RegisterTuningTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
