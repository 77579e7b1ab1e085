/*
 * Passes the game's ad requests to the platform's ad SDK and turns the SDK's end-of-ad events into
 * one run of the waiting listeners. Start sets up the SDK and subscribes; the Show methods only
 * start an ad, and its completion arrives later through OnRewardedFinished or
 * OnInterstitialClosed. Without an SDK nothing is shown, and ShowRewarded still empties its list.
 */
#include "shell/AdManager.h"

#include "platform/ads/AdSdk.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive {

using namespace platform;

Ref<AdManager> AdManager::_instance;

// Both lists are cleared only after both have run, so a listener that subscribes again from inside
// its callback is dropped with the rest.
void AbstractAdManager::ProcessEvent() {
    if (_onCompleteInterstitial.HasListeners()) _onCompleteInterstitial.Invoke();
    if (_onCompleteRewarded.HasListeners()) _onCompleteRewarded.Invoke();
    _onCompleteInterstitial.Clear();
    _onCompleteRewarded.Clear();
}

void AdManager::Reflect(TypeBuilder<AdManager>& type) {
    type.Operation("ShowInterstitial", &AdManager::ShowInterstitial)
        .Operation("ShowBanner", &AdManager::ShowBanner)
        .Operation("HideBanner", &AdManager::HideBanner)
        .Operation("ShowRewarded", &AdManager::ShowRewarded);
}

int AdManager::AdTypes() {
    return AdType::InterstitialAndBanner | AdType::RewardedVideo;
}

AdSdk* AdManager::Sdk() const {
    return AdSdk::Of(world());
}

void AdManager::Start() {
    // The first manager to start becomes _instance and outlives its scene; a later one leaves
    // _instance alone while the first still exists.
    if (!_instance) {
        world().MarkPersistent(&gameObject());
        _instance = Ref<AdManager>(this);
    }
    AppPlatform* app = AppPlatform::Of(world());
    _key = app ? app->AdsKey() : std::string();
    AdSdk* sdk = Sdk();
    if (!sdk) {
        Log::Warning("AdManager: the platform offers no ad service; no advertisements are shown");
        return;
    }
    sdk->Initialize(_key, AdTypes());
    sdk->SetAutoCache(AdTypes(), true);
    // Keeps a repeated Start from adding the handlers twice, which would run them twice for one
    // ad.
    if (!_subscribed) {
        _subscribed = true;
        sdk->onRewardedFinished.Subscribe(this,
                                          [this](bool watched) { OnRewardedFinished(watched); });
        sdk->onInterstitialClosed.Subscribe(this, [this] { OnInterstitialClosed(); });
    }
}

void AdManager::ShowInterstitial() {
    AdSdk* sdk = Sdk();
    // An ad that is not loaded is skipped silently, and listeners in _onCompleteInterstitial stay
    // for a later completion.
    if (sdk && sdk->IsLoaded(AdType::Interstitial)) sdk->Show(AdType::Interstitial);
}

void AdManager::ShowBanner() {
    AdSdk* sdk = Sdk();
    if (sdk && sdk->IsLoaded(AdType::BannerTop)) sdk->Show(AdType::BannerTop);
}

void AdManager::HideBanner() {
    if (AdSdk* sdk = Sdk()) sdk->Hide(AdType::BannerTop);
}

void AdManager::ShowRewarded() {
    AdSdk* sdk = Sdk();
    // A video is already on show: this attempt rides on it and is paid or dropped with it.
    // Dropping the list here would leave the video the player is watching unpaid.
    if (sdk && sdk->IsShowing(AdType::RewardedVideo)) return;
    // A Show that returns false is treated like a video that was not loaded and falls through to
    // the clearing below.
    if (sdk && sdk->IsLoaded(AdType::RewardedVideo) && sdk->Show(AdType::RewardedVideo)) return;
    // Nothing to watch: the attempt is over, and its listeners must not be paid by a later video.
    Log::Info("no rewarded video is ready");
    _onCompleteRewarded.Clear();
}

void AdManager::OnRewardedFinished(bool watchedToEnd) {
    if (watchedToEnd) {
        ProcessEvent();
    } else {
        _onCompleteRewarded.Clear();
    }
}

// Leaves _onCompleteRewarded alone, so closing an interstitial does not pay out a waiting reward.
void AdManager::OnInterstitialClosed() {
    if (_onCompleteInterstitial.HasListeners()) _onCompleteInterstitial.Invoke();
    _onCompleteInterstitial.Clear();
}

}  // namespace cardrive
