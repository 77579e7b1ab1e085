#include "platform/prefs/FlushMoments.h"

#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive::platform {

FlushMoments* FlushMoments::Of(World& world) {
    return world.GetSystem<FlushMoments>();
}

void FlushMoments::EndFrame(World& world) {
    const bool paused = world.time().timeScale == 0.0f;
    if ((paused && !_wasPaused) || _flushRequested) Flush();
    _wasPaused = paused;
    _flushRequested = false;
}

void FlushMoments::SceneUnloading(World&) {
    // A scene change is a clean moment: the backup follows the save made now.
    _store.RequestBackup();
    Flush();
}

void FlushMoments::Flush() {
    ++_flushes;
    _store.FlushNow();
}

}  // namespace cardrive::platform
