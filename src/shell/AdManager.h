#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "shell/AbstractAdManager.h"

namespace cardrive::platform {
class AdSdk;
}

namespace cardrive {

// The ad service on the platform's ad SDK, reachable through _instance. The SDK's application
// key comes from the platform's settings, never from scene data or code.
class AdManager : public AbstractAdManager {
  public:
    static void Reflect(platform::TypeBuilder<AdManager>& type);

    // Types handed to the SDK: interstitial, top banner and rewarded video.
    static int AdTypes();

    static platform::Ref<AdManager> _instance;

    void Start() override;

    void ShowInterstitial() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowRewarded() override;

  private:
    platform::AdSdk* Sdk() const;
    void OnRewardedFinished(bool watchedToEnd);
    void OnInterstitialClosed();

    std::string _key;
    bool _subscribed = false;
};

}  // namespace cardrive
