#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Conditions on the tune content that the content check tests: item indices 0, 1, 2 ... per
// list, and per-car keys that cannot meet another car's.
void RegisterTuningContentRules(platform::TypeRegistry& registry);

}  // namespace cardrive
