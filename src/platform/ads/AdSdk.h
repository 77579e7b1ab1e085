#pragma once

#include <string_view>

#include "platform/core/Event.h"

namespace cardrive::platform {

class World;

// Ad format codes. They are bit sets: 19 (3 | 16) asks for interstitials and the top banner.
namespace AdType {
inline constexpr int Interstitial = 3;
inline constexpr int BannerTop = 16;
inline constexpr int InterstitialAndBanner = Interstitial | BannerTop;  // 19
inline constexpr int RewardedVideo = 128;
}  // namespace AdType

// The advertising service as the game sees it. Formats become loaded some time after automatic
// caching is switched on; showing a full-screen format uses it up until the next one is cached.
class AdSdk {
  public:
    virtual ~AdSdk() = default;

    // The application key is a secret of the build's settings: implementations never log it.
    virtual void Initialize(std::string_view appKey, int types) = 0;
    virtual void SetAutoCache(int types, bool enabled) = 0;
    // `type` is one format code (3, 16 or 128).
    virtual bool IsLoaded(int type) const = 0;
    // False when nothing was shown (not initialised, not loaded, already on show).
    virtual bool Show(int type) = 0;
    virtual void Hide(int type) = 0;
    // True while a full-screen format's panel (or the banner) is up.
    virtual bool IsShowing(int type) const = 0;

    // A full-screen interstitial was closed by the player.
    Event<> onInterstitialClosed;
    // A rewarded video ended: true when watched to its end, false when abandoned.
    Event<bool> onRewardedFinished;

    // The world's ad service, or null when the application installed none.
    static AdSdk* Of(World& world);
};

}  // namespace cardrive::platform
