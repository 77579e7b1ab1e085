// The ad service over the local provider: rewarded videos pay only when watched to the end,
// one-shot listeners, pause with interstitials, and the banner per scene.
#include "ShellFixture.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/AdManager.h"
#include "shell/GameBehavior.h"

namespace cardrive::testing {
namespace {

namespace AdType = platform::AdType;

// Lets the test run the completion step directly.
struct OpenAdManager : AdManager {
    using AbstractAdManager::ProcessEvent;
};

// Starts each test in a scene that holds the ad service, with the local provider standing behind
// it. The project and scene files are written before Boot, and one frame runs after the load
// before the shared instance is required to exist.
class AdsTest : public ShellFixture {
  protected:
    void SetUp() override {
        // A distinctive value, so that the last test can search the captured log for it.
        adsKey = "test-secret-key-4711";
        WriteProject({"Start", "Garage", "City"}, "Start");
        WriteAsset(
            "scenes/Start.json",
            R"({ "objects": [ { "name": "AdService", "components": [ { "type": "AdManager" } ] } ] })");
        // Garage and City differ only in this flag, and the last test expects the banner in Garage
        // and not in City.
        WriteAsset("scenes/Garage.json", FlowScene(true));
        WriteAsset("scenes/City.json", FlowScene(false));
        Boot();
        provider = ads;
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
        Frames(1);
        ASSERT_TRUE(AdManager::_instance);
    }

    AdManager& Ads() { return *AdManager::_instance; }
    // Loading takes frames, so a test waits here before it shows an ad. The result has to be
    // asserted, because the wait can end without a loaded ad.
    bool WaitLoaded(int type) {
        return RunUntil([&] { return provider->IsLoaded(type); });
    }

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
    // Checked straight after the press, with no frame between: a listener still subscribed here
    // would be paid by the next video.
    EXPECT_FALSE(Ads()._onCompleteRewarded.HasListeners());

    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++second; });
    Ads().ShowRewarded();
    // Nobody finishes this video by hand. It plays to its own end within the limit, which is what
    // earns the reward.
    ASSERT_TRUE(RunUntil([&] { return !provider->IsShowing(AdType::RewardedVideo); }, 10.0));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // More frames after the end would reveal a reward paid twice.
    Frames(5);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, AVideoThatCannotShowDropsItsListenersUnpaid) {
    int early = 0, later = 0;
    // The case depends on no video being loaded yet, so that the first ShowRewarded has nothing to
    // show.
    ASSERT_FALSE(provider->IsLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++early; });
    // This call must drop the early listener. If it stayed subscribed, the video shown below would
    // pay both, and early would end at 1 instead of 0.
    Ads().ShowRewarded();
    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++later; });
    Ads().ShowRewarded();
    ASSERT_TRUE(provider->FinishRewarded(true));
    EXPECT_EQ(early, 0);
    EXPECT_EQ(later, 1);
}

TEST_F(AdsTest, ASecondAskWhileAVideoPlaysJoinsItInsteadOfCancellingItsReward) {
    int first = 0, second = 0;
    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++first; });
    Ads().ShowRewarded();
    ASSERT_TRUE(provider->IsShowing(AdType::RewardedVideo));
    // The next video is cached while this one plays; the player asks again meanwhile.
    ASSERT_TRUE(WaitLoaded(AdType::RewardedVideo));
    // The first video must still be playing after the wait, or the second ask would start a new
    // video instead of joining this one.
    ASSERT_TRUE(provider->IsShowing(AdType::RewardedVideo));
    Ads()._onCompleteRewarded.Subscribe([&] { ++second; });
    Ads().ShowRewarded();
    EXPECT_TRUE(Ads()._onCompleteRewarded.HasListeners());
    // One finish pays both listeners. Nothing is showing afterwards, so the second ask did not
    // queue the cached video.
    ASSERT_TRUE(provider->FinishRewarded(true));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(provider->IsShowing(AdType::RewardedVideo));
}

TEST_F(AdsTest, AFullScreenAdTakesThePressesMeantForTheHiddenGameBehindIt) {
    platform::UiSystem::Of(*world).SetScreenSize(*world, 1280, 720);
    platform::GameObject* canvas = world->CreateGameObject("GameCanvas");
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* buy = world->CreateGameObject("Buy", &canvas->transform());
    auto* rect = buy->AddComponent<platform::RectTransform>();
    // Anchors from 0 to 1 with a zero size delta stretch the button over the whole canvas, so the
    // centre of the 1280 by 720 screen, (640, 360), lies on it.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    int bought = 0;
    buy->AddComponent<platform::Button>()->onClick.Subscribe([&] { ++bought; });
    const glm::vec2 centre{640.0f, 360.0f};
    // Proves that the click reaches the button while no ad is up. Without this, the unchanged
    // count below could come from a click that misses.
    ASSERT_TRUE(platform::PlayerActions::ClickAt(*world, centre));
    ASSERT_EQ(bought, 1);

    struct Case {
        const char* name;
        int type;
        // A member pointer lets one loop run the same steps for both kinds of ad.
        void (AdManager::*show)();
    };
    const Case cases[] = {{"interstitial", AdType::Interstitial, &AdManager::ShowInterstitial},
                          {"rewarded video", AdType::RewardedVideo, &AdManager::ShowRewarded}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WaitLoaded(c.type));
        (Ads().*c.show)();
        ASSERT_TRUE(provider->IsShowing(c.type));
        // The result is not checked, since the count alone tells whether the press got through to
        // the game.
        platform::PlayerActions::ClickAt(*world, centre);
        EXPECT_EQ(bought, 1);
        provider->Hide(c.type);
        Frames(1);
        ASSERT_TRUE(platform::PlayerActions::ClickAt(*world, centre));
        EXPECT_EQ(bought, 2);
        // The click after hiding raised the count to 2. Setting it back to 1 gives the next case
        // the same starting count.
        bought = 1;
    }
}

TEST_F(AdsTest, ProcessEventRunsEachListenerOnceThenNone) {
    // A separate manager, so the steps run without a provider event or the scene's own service.
    // The local name hides the fixture's ads, which is the provider.
    auto* ads = world->CreateGameObject("Other")->AddComponent<OpenAdManager>();
    int interstitial = 0, rewardA = 0, rewardB = 0;
    std::vector<char> order;
    ads->_onCompleteRewarded.Subscribe([&] {
        ++rewardA;
        order.push_back('r');
    });
    ads->_onCompleteRewarded.Subscribe([&] { ++rewardB; });
    ads->_onCompleteInterstitial.Subscribe([&] {
        ++interstitial;
        order.push_back('i');
    });
    ads->ProcessEvent();
    // The first call emptied both lists, so this one finds nothing to run and the counters stay at
    // 1.
    ads->ProcessEvent();
    EXPECT_EQ(rewardA, 1);
    EXPECT_EQ(rewardB, 1);
    EXPECT_EQ(interstitial, 1);
    // The interstitial listener was subscribed last yet runs first, so the order comes from
    // ProcessEvent and not from the subscriptions.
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
    // Taken while paused and compared exactly later: at a time scale of 0, the frames spent
    // waiting for the close control must add nothing.
    const double scaled = world->time().time;
    platform::GameObject* close = world->Find("AdInterstitial/Background/Close");
    EXPECT_FALSE(close->activeSelf());
    // The close control appears on real time although the game is paused.
    ASSERT_TRUE(RunUntil([&] { return close->activeSelf(); }));
    EXPECT_EQ(world->time().time, scaled);
    close->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(provider->IsShowing(AdType::Interstitial));

    // Resuming asks for an interstitial too, so one has to be loaded before the call.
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
    // City has to take down the banner that Garage put up, since it would otherwise stay across
    // the scene change.
    EXPECT_FALSE(provider->IsShowing(AdType::BannerTop));
    EXPECT_FALSE(log.Contains(adsKey));
}

}  // namespace
}  // namespace cardrive::testing
