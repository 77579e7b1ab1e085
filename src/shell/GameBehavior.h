#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// Per scene: shows or hides the banner as the scene starts, and pauses and resumes the game.
class GameBehavior : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<GameBehavior>& type);

    // True while a mission runs; process-wide.
    static inline bool IsInMission = false;

    void Start() override;
    // Time scale 0 or 1, then an interstitial either way.
    void PauseGame(bool IsPause);

    bool IsBannerNeeded = false;
};

}  // namespace cardrive
