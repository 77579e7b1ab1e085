#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace cardrive {

// The ad service as the rest of the game sees it. Listeners of the two lists are one-shot:
// they stay until a completion runs them once.
class AbstractAdManager : public platform::Component {
  public:
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Subscribe to _onCompleteRewarded first, then call this. Listeners run only when the video
    // is watched to its end; an abandoned or failed video drops them unpaid.
    virtual void ShowRewarded() = 0;

    platform::Event<> _onCompleteRewarded;
    platform::Event<> _onCompleteInterstitial;

  protected:
    // Runs the interstitial listeners, then the rewarded listeners, then empties both lists.
    void ProcessEvent();
};

}  // namespace cardrive
