/*
 * Saves a city mission's win: Awake listens to the win checker, and each win event writes a true
 * marker under the configured key in the preferences store.
 */
#include "city/CityMissionDoneMarker.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SavedState.h"

namespace cardrive {

void CityMissionDoneMarker::Reflect(platform::TypeBuilder<CityMissionDoneMarker>& type) {
    type.Field("_winChecker", &CityMissionDoneMarker::_winChecker)
        .Field("_doneKey", &CityMissionDoneMarker::_doneKey);
}

void CityMissionDoneMarker::Awake() {
    WinConditionsChecker* checker = _winChecker.Get();
    // Checked before subscribing, because a win could be neither heard without the checker nor
    // stored without the key.
    if (!checker || _doneKey.empty()) {
        platform::Log::Error("city mission '" + gameObject().name() +
                             "' has no win checker (_winChecker) or no done key (_doneKey): "
                             "winning it will not hide its zone");
        return;
    }
    checker->Win.Subscribe(this, [this] { MarkDone(); });
}

void CityMissionDoneMarker::MarkDone() {
    // Writing true again changes nothing, so a repeated win is harmless.
    if (platform::PreferencesStore* prefs = world().services().prefs)
        WriteMarker(*prefs, _doneKey, true);
}

}  // namespace cardrive
