/*
 * Registers the three component types by name; each string stands apart from the C++ class name,
 * so renaming a class need not change it.
 */
#include "settings/SettingsTypes.h"

#include "settings/SettingsController.h"
#include "settings/SettingsUI.h"
#include "settings/ToggleButton.h"

namespace cardrive {

void RegisterSettingsTypes(platform::TypeRegistry& registry) {
    registry.RegisterComponent<ToggleButton>("ToggleButton");
    registry.RegisterComponent<SettingsUI>("SettingsUI");
    registry.RegisterComponent<SettingsController>("SettingsController");
}

}  // namespace cardrive
