#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// Registers the settings controller, its screen and the on/off widget.
void RegisterSettingsTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
