#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the game shell's components: scene flow, overlay, wallet, dialogs, connectivity
// check, asset release registry, ad service and pause.
void RegisterShellTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
