// The ad service over the local provider: rewarded videos pay only when watched to the end,
// one-shot listeners, pause with interstitials, and the banner per scene.
#include "ShellFixture.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "shell/AdManager.h"
#include "shell/GameBehavior.h"

namespace cardrive::testing {
namespace {

namespace AdType = platform::AdType;

// Lets the test run the completion step directly.
struct OpenAdManager : AdManager {
    using AbstractAdManager::ProcessEvent;
};

class AdsTest : public ShellFixture {
protected:
    void SetUp() override {
        adsKey = "test-secret-key-4711";
        WriteProject({"Start", "Garage", "City"}, "Start");
        WriteAsset("scenes/Start.json", R"({ "objects": [ { "name": "AdService", "components": [ { "type": "AdManager" } ] } ] })");
        WriteAsset("scenes/Garage.json", FlowScene(true));
        WriteAsset("scenes/City.json", FlowScene(false));
        Boot();
        platform::LocalAdProvider::Timing timing;
        provider = static_cast<platform::LocalAdProvider*>(
            world->AddSystem(std::make_unique<platform::LocalAdProvider>(*world, timing)));
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
        Frames(1);
        ASSERT_TRUE(AdManager::_instance);
    }

    AdManager& Ads() { return *AdManager::_instance; }
    bool WaitLoaded(int type) { return RunUntil([&] { return provider->IsLoaded(type); }); }

    platform::LocalAdProvider* provider = nullptr;
};

TEST_F(AdsTest, AWatchedVideoPaysOnceAndAnAbandonedOneNeverPays) {
    int first = 0, second = 0;
    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++first; });
    Ads().ShowRewarded();
    ASSERT_TRUE(provider->IsShowing(AdType::RewardedVideo));
    // The player closes it early.
    world->Find("AdRewarded/Background/Close")->GetComponent<platform::Button>()->Press();
    EXPECT_FALSE(Ads()._onCompleteRewarded.HasListeners());

    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++second; });
    Ads().ShowRewarded();
    ASSERT_TRUE(RunUntil([&] { return !provider->IsShowing(AdType::RewardedVideo); }, 10.0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Frames(5);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AVideoThatCannotShowDropsItsListenersUnpaid) {
    int early = 0, later = 0;
    ASSERT_FALSE(provider->IsLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++early; });
    Ads().ShowRewarded();
    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++later; });
    Ads().ShowRewarded();
    ASSERT_TRUE(provider->FinishRewarded(true));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(AdsTest, ProcessEventRunsEachListenerOnceThenNone) {
    auto* ads = world->CreateGameObject("Other")->AddComponent<OpenAdManager>();
    int interstitial = 0, rewardA = 0, rewardB = 0;
    std::vector<char> order;
    ads->_onCompleteRewarded.Subscribe([&] { ++rewardA; order.push_back('r'); });
    ads->_onCompleteRewarded.Subscribe([&] { ++rewardB; });
    ads->_onCompleteInterstitial.Subscribe([&] { ++interstitial; order.push_back('i'); });
    ads->ProcessEvent();
    ads->ProcessEvent();
    EXPECT_EQ(rewardA, 1);
    EXPECT_EQ(rewardB, 1);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(order, (std::vector<char>{'i', 'r'}));
}

TEST_F(AdsTest, PauseStopsScaledTimeAndAsksForAnInterstitialBothWays) {
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    auto* behavior = world->Find("Flow")->GetComponent<GameBehavior>();
    ASSERT_TRUE(WaitLoaded(AdType::Interstitial));
    int closed = 0;
    Ads()._onCompleteInterstitial.Subscribe([&] { ++closed; });

    behavior->PauseGame(true);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    ASSERT_TRUE(provider->IsShowing(AdType::Interstitial));
    const double scaled = world->time().time;
    platform::GameObject* close = world->Find("AdInterstitial/Background/Close");
    EXPECT_FALSE(close->activeSelf());
    // The close control appears on real time although the game is paused.
    ASSERT_TRUE(RunUntil([&] { return close->activeSelf(); }));
    EXPECT_EQ(world->time().time, scaled);
    close->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(provider->IsShowing(AdType::Interstitial));

    ASSERT_TRUE(WaitLoaded(AdType::Interstitial));
    behavior->PauseGame(false);
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_TRUE(provider->IsShowing(AdType::Interstitial));
}

TEST_F(AdsTest, EachSceneSetsTheBannerAndTheKeyNeverReachesTheLog) {
    platform::LogCapture log;
    Frames(12);
    ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
    Frames(1);
    EXPECT_TRUE(provider->IsShowing(AdType::BannerTop));
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    Frames(2);
    EXPECT_FALSE(provider->IsShowing(AdType::BannerTop));
    EXPECT_FALSE(log.Contains(adsKey));
}

}  // namespace
}  // namespace cardrive::testing
