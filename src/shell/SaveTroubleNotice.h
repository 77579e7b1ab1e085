#pragma once

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive {

// Tells the player, once, in the notice line when progress cannot be saved (a full disk, a
// read-only save folder), and once more when saving works again. The store keeps every change
// in memory and retries meanwhile.
class SaveTroubleNotice : public platform::FrameSystem {
  public:
    explicit SaveTroubleNotice(const platform::PreferencesStore& store);

    void EndFrame(platform::World& world) override;

    static constexpr const char* CannotSaveText =
        "Progress cannot be saved right now (is the disk full or the save folder read-only?). "
        "The game keeps trying.";
    static constexpr const char* SavedAgainText = "Progress is being saved again.";

  private:
    const platform::PreferencesStore& _store;
    bool _told = false;
};

}  // namespace cardrive
