/*
 * Builds a settings snapshot from the preference store without writing to it; a switch counts as
 * on only when its number equals SetMarker, so every other number reads as off.
 */
#include "settings/SettingsValue.h"

#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

SettingsValue SettingsValue::Read(const platform::PreferencesStore& store) {
    const bool fx = store.GetInt(StringConstants::FxToggle, SavedDefaults::Toggle) == SetMarker;
    const bool music =
        store.GetInt(StringConstants::MusicToggle, SavedDefaults::Toggle) == SetMarker;
    const bool car = store.GetInt(StringConstants::CarToggle, SavedDefaults::Toggle) == SetMarker;
    const float musicVolume = store.GetFloat(StringConstants::MusicVolume, SavedDefaults::Volume);
    // Needs musicVolume read first: with music stored as 0.4 and no effects key this gives 0.4,
    // while a stored effects volume of 0.7 is kept.
    const float fxVolume = store.GetFloat(StringConstants::FxVolume, musicVolume);
    const float carVolume = store.GetFloat(StringConstants::CarVolume, SavedDefaults::Volume);
    const int quality = store.GetInt(StringConstants::QualityLevel, SavedDefaults::QualityLevel);
    return SettingsValue(fx, music, car, fxVolume, musicVolume, carVolume, quality);
}

}  // namespace cardrive
