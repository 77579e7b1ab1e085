// Escape in the game's window pauses: it presses the scene's own pause button (so the panel,
// the click sound and the stopped time all come as from a click), then its resume button.
#include <gtest/gtest.h>

#include "BackKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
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

TEST_F(BackKeyTest, ASceneWithoutAPauseButtonIgnoresEscape) {
    ASSERT_NO_FATAL_FAILURE(Enter("Start"));
    EXPECT_FALSE(app::PressPauseOrResume(*world));
    EXPECT_EQ(world->time().timeScale, 1.0f);
}

}  // namespace
}  // namespace cardrive::testing
