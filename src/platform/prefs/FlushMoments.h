#pragma once

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {

class PreferencesStore;

// Asks the store for a durable save at the moments a player expects nothing to be lost: the
// game pausing (time scale dropping to 0), a scene being torn down, and whatever the platform
// reports through Flush (focus loss, a paid reward). The background writer covers the rest.
class FlushMoments : public FrameSystem {
  public:
    explicit FlushMoments(PreferencesStore& store) : _store(store) {}

    static FlushMoments* Of(World& world);

    void EndFrame(World& world) override;
    void SceneUnloading(World& world) override;

    // Blocks until what was written is durable; a failure is logged by the store.
    void Flush();
    // Flushes at the end of this frame, after the listeners of the moment have written.
    void FlushAtEndOfFrame() { _flushRequested = true; }
    int FlushCount() const { return _flushes; }

  private:
    PreferencesStore& _store;
    bool _wasPaused = false;
    bool _flushRequested = false;
    int _flushes = 0;
};

}  // namespace cardrive::platform
