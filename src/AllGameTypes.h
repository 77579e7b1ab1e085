#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers every component and record type of the game with the engine's type registry, so
// scenes, templates, data records and authored bindings can name them.
void RegisterAllGameTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
