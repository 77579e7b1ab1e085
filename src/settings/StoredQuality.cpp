/*
 * Sets the render quality from the stored level, or from the default when the key or the whole
 * store is absent; unlike SettingsController::ChangeQuality it writes nothing back.
 */
#include "settings/StoredQuality.h"

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

void ApplyStoredQuality(platform::World& world) {
    const auto* prefs = world.services().prefs;
    const int level =
        prefs ? prefs->GetInt(StringConstants::QualityLevel, SavedDefaults::QualityLevel)
              : SavedDefaults::QualityLevel;
    platform::RenderSystem::Of(world).quality().SetQualityLevel(level);
}

}  // namespace cardrive
