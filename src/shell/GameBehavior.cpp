/*
 * Connects a scene to the shared ad manager and to the world's time scale; without a started
 * AdManager the banner is left alone, while pausing still works.
 */
#include "shell/GameBehavior.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shell/AdManager.h"

namespace cardrive {

using namespace platform;

void GameBehavior::Reflect(TypeBuilder<GameBehavior>& type) {
    type.Field("IsBannerNeeded", &GameBehavior::IsBannerNeeded)
        .Operation("PauseGame", &GameBehavior::PauseGame);
}

void GameBehavior::Start() {
    AdManager* ads = AdManager::_instance.Get();
    if (!ads) return;
    if (IsBannerNeeded) {
        ads->ShowBanner();
    } else {
        ads->HideBanner();
    }
}

void GameBehavior::PauseGame(bool IsPause) {
    // Resuming sets 1.0 outright, not the scale from before the pause: a world running at 0.5
    // comes back at 1.0.
    world().time().timeScale = IsPause ? 0.0f : 1.0f;
    if (AdManager* ads = AdManager::_instance.Get()) {
        ads->ShowInterstitial();
    } else {
        Log::Warning("GameBehavior.PauseGame: no ad service has started");
    }
}

}  // namespace cardrive
