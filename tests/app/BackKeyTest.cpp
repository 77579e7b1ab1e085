// Escape in the game's window pauses: it presses the scene's own pause button (so the panel,
// the click sound and the stopped time all come as from a click), then its resume button, but
// never one that something over it would keep a click from.
#include <gtest/gtest.h>

#include <functional>

#include "BackKey.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlayerActions.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {
namespace {

class BackKeyTest : public EngineFixture {
  protected:
    BackKeyTest() : EngineFixture("cardrive-back-key-") {}
    void Enter(const std::string& scene) {
        GameEngine::Options options = EngineOptions();
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        StartEngine(options, scene);
        Frames(2);
    }
};

TEST_F(BackKeyTest, EscapeOpensTheGaragePausePanelAndClosesItAgain) {
    ASSERT_NO_FATAL_FAILURE(Enter("Garage"));
    platform::GameObject* panel = Find("Canvas/PausePanel");
    ASSERT_TRUE(panel);
    ASSERT_FALSE(panel->activeSelf());
    ASSERT_TRUE(app::PressPauseOrResume(*world));
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(world->time().timeScale, 0.0f);
    ASSERT_TRUE(app::PressPauseOrResume(*world));
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

// The driving scenes show their resume button beside the pause button: stopped time decides.
TEST_F(BackKeyTest, EscapeTogglesThePauseOfTheCity) {
    ASSERT_NO_FATAL_FAILURE(Enter("City"));
    ASSERT_TRUE(app::PressPauseOrResume(*world));
    EXPECT_EQ(world->time().timeScale, 0.0f);
    ASSERT_TRUE(app::PressPauseOrResume(*world));
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

// A question over the scene takes the click, and so the key: the game is not paused behind the
// no-connection dialog or an ad, to be found paused (and the ad shown again) once it is gone.
TEST_F(BackKeyTest, EscapeDoesNotReachPastADialogOrAnAd) {
    ASSERT_NO_FATAL_FAILURE(Enter("City"));
    struct Cover {
        const char* name;
        std::function<platform::GameObject*()> open;
    };
    const Cover covers[] = {
        {"the no-connection dialog",
         [&]() -> platform::GameObject* {
             auto prepared = content->PrepareFile("templates/ui/internet_popup.json");
             return prepared.templ ? platform::Instantiate(*world, *prepared.templ) : nullptr;
         }},
        {"an interstitial",
         [&]() -> platform::GameObject* {
             ads->Initialize("test-key", platform::AdType::Interstitial);
             ads->SetAutoCache(platform::AdType::Interstitial, true);
             if (!RunUntil([&] { return ads->IsLoaded(platform::AdType::Interstitial); }))
                 return nullptr;
             ads->Show(platform::AdType::Interstitial);
             return Find("AdInterstitial");
         }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        platform::GameObject* shown = cover.open();
        ASSERT_TRUE(shown);
        Frames(1);
        EXPECT_FALSE(app::PressPauseOrResume(*world));
        EXPECT_FALSE(app::PressBack(*world));
        EXPECT_EQ(world->time().timeScale, 1.0f) << "paused behind it";
        world->Destroy(shown);
        Frames(1);
        EXPECT_TRUE(app::PressPauseOrResume(*world)) << "once it has gone, Escape pauses";
        EXPECT_EQ(world->time().timeScale, 0.0f);
        ASSERT_TRUE(app::PressPauseOrResume(*world));
    }
}

// Over the garage, Escape leaves the screen on top by its own way back (as its Back or Close
// would be clicked), giving the garage back; only then does it pause.
TEST_F(BackKeyTest, EscapeLeavesTheGaragesScreensBeforeItPauses) {
    ASSERT_NO_FATAL_FAILURE(Enter("Garage"));
    ASSERT_TRUE(RunUntil([&] {
        platform::GameObject* overlay = Find("Canvas/LoadingOverlay");
        return overlay && !overlay->ActiveInHierarchy();
    })) << "the car's loading overlay stayed";
    auto reachable = [&](const char* name) {
        platform::GameObject* object = Find(std::string("Canvas/") + name);
        return object && object->ActiveInHierarchy() &&
               platform::PlayerActions::IsWithinReach(*object->GetComponent<platform::Button>());
    };
    ASSERT_TRUE(reachable("CityButton"));
    for (const char* opener :
         {"Canvas/CareerButton", "SettingsCanvas/SettingsButton", "PrizeCaseCanvas/PrizeCaseButton",
          "StatisticsCanvas/StatisticsButton", "Canvas/TuneMenu/PaintButton",
          "Canvas/TuneMenu/RimsButton"}) {
        SCOPED_TRACE(opener);
        platform::GameObject* button = Find(opener);
        ASSERT_TRUE(button);
        ASSERT_TRUE(platform::PlayerActions::Press(*button->GetComponent<platform::Button>()));
        Frames(30);
        ASSERT_FALSE(reachable("CityButton") && reachable("PauseButton"))
            << "nothing came over the garage";
        EXPECT_TRUE(app::PressBack(*world));
        Frames(30);
        EXPECT_EQ(world->time().timeScale, 1.0f) << "paused instead of leaving the screen";
        EXPECT_TRUE(reachable("PauseButton")) << "the screen is still over the garage";
    }
    EXPECT_TRUE(app::PressBack(*world));
    EXPECT_EQ(world->time().timeScale, 0.0f) << "with nothing over the garage, Escape pauses";
}

TEST_F(BackKeyTest, ASceneWithoutAPauseButtonIgnoresEscape) {
    ASSERT_NO_FATAL_FAILURE(Enter("Start"));
    EXPECT_FALSE(app::PressPauseOrResume(*world));
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

}  // namespace
}  // namespace cardrive::testing
