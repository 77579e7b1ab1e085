#pragma once

#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Handle.h"

namespace cardrive::platform {

class GameObject;
class Text;

// An ad service that shows the game's own panels: a full-screen interstitial whose close
// control appears after a short delay, a banner strip at the top, and a rewarded video that
// counts down and then reports completion (its close control abandons it before the end).
// Panels are persistent objects, so a scene change does not cut an ad short. All delays run on
// unscaled time: ads show while the game is paused.
class LocalAdProvider : public AdSdk, public FrameSystem {
  public:
    struct Timing {
        double cacheDelay = 0.5;        // from automatic caching (or a show) to loaded
        double bannerCacheDelay = 0.1;  // short enough for the first scene after start-up
        double closeDelay = 1.0;        // until the interstitial's close control appears
        double rewardedLength = 5.0;    // of a rewarded video
    };

    explicit LocalAdProvider(World& world);
    LocalAdProvider(World& world, Timing timing);

    void Initialize(std::string_view appKey, int types) override;
    void SetAutoCache(int types, bool enabled) override;
    bool IsLoaded(int type) const override;
    bool Show(int type) override;
    void Hide(int type) override;

    // Ends the rewarded video on show now, as the automation's `rewarded complete|skip` does.
    // False when no video is on show.
    bool FinishRewarded(bool watchedToEnd);

    bool IsShowing(int type) const override;
    bool IsInitialized() const { return _initializedTypes != 0; }

    void Input(World& world) override;

  private:
    struct Format {
        explicit Format(int formatCode) : code(formatCode) {}
        int code;
        bool autoCache = false;
        bool loaded = false;
        double loadedAt = -1.0;  // when caching finishes; negative: not caching
        Ref<GameObject> panel;
        double shownAt = 0.0;
    };
    Format* FormatOf(int type);
    const Format* FormatOf(int type) const;
    void StartCaching(Format& format);
    GameObject* BuildInterstitial();
    GameObject* BuildBanner();
    GameObject* BuildRewarded();
    void CloseInterstitial();
    void EndRewarded(bool watchedToEnd);
    double Now() const;

    World& _world;
    Timing _timing;
    int _initializedTypes = 0;
    Format _interstitial{AdType::Interstitial};
    Format _banner{AdType::BannerTop};
    Format _rewarded{AdType::RewardedVideo};
    Ref<Text> _countdown;
    Ref<GameObject> _interstitialClose;
};

}  // namespace cardrive::platform
