#include "shell/SaveTroubleNotice.h"

#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Notice.h"

namespace cardrive {

using namespace platform;

SaveTroubleNotice::SaveTroubleNotice(const PreferencesStore& store)
    : _store(store),
      // A run that may not write at all has said so in the restore notice already.
      _told(store.SavesBlocked()) {}

void SaveTroubleNotice::EndFrame(World& world) {
    if (_store.SavesBlocked()) return;
    const bool failing = _store.SavesFailing();
    if (failing == _told) return;
    _told = failing;
    ShowNotice(world, failing ? CannotSaveText : SavedAgainText);
}

}  // namespace cardrive
