// The Quit on a pause panel, pressed by a click in the game's window: the press lands inside a
// frame (the window's input phase), and the loop ends only after that frame, with every object
// alive until then; what the player earned just before is in the save the next start reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameEngine.h"
#include "PlayLoop.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowHost.h"
#include "support/GameInWindow.h"

namespace cardrive::testing {
namespace {

using namespace platform;
using app::PlayInWindow;

class PlayLoopTest : public ::testing::Test, protected GameInWindow {
  protected:
    PlayLoopTest() : GameInWindow("play-loop") {}

    // The game in a hidden window, in the scene; false (test skipped) without OpenGL.
    bool Start(const std::string& scene) {
        // No interstitial comes between the pause button and its panel.
        EXPECT_TRUE(StartGame(1e9));
        std::string error;
        if (!OpenWindow(error)) {
            _skipReason = "no OpenGL 3.3 context on this machine: " + error;
            return false;
        }
        EXPECT_TRUE(game->scenes().LoadSceneNow(scene));
        EXPECT_EQ(PlayInWindow(game->world(), *host, 30), 30) << "quit before any press";
        return true;
    }

    std::string _skipReason;
};

TEST_F(PlayLoopTest, AClickOnQuitEndsTheLoopAfterItsFrameAndKeepsWhatWasEarned) {
    for (const char* scene : {"Garage", "City"}) {
        SCOPED_TRACE(scene);
        if (!Start(scene)) GTEST_SKIP() << _skipReason;
        World& world = game->world();
        GameObject* pause = world.Find("Canvas/PauseButton");
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(pause->GetComponent<Button>()->Press());
        PlayInWindow(world, *host, 2);
        GameObject* quit = world.Find("Canvas/PausePanel/QuitButton");
        ASSERT_NE(quit, nullptr) << "the pause panel has no Quit button";
        ASSERT_TRUE(quit->ActiveInHierarchy());
        // A listener after the authored binding: the press goes on to its end on live objects.
        int heardAlive = 0;
        quit->GetComponent<Button>()->onClick.Subscribe(
            [&] { heardAlive += world.Find("Canvas/PausePanel/QuitButton") == quit ? 1 : 0; });
        const int money = game->prefs().GetInt("Money", 0) + 1234;
        game->prefs().SetInt("Money", money);
        Click(*quit);
        EXPECT_EQ(PlayInWindow(world, *host, 120), 1) << "the loop did not end after the click";
        EXPECT_EQ(heardAlive, 1);
        EXPECT_EQ(world.Find("Canvas/PausePanel/QuitButton"), quit)
            << "the scene was taken down before the loop returned";

        host.reset();
        ASSERT_TRUE(game->Close());
        game.reset();
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = data.string();
        options.probeUrl = "";
        GameEngine again(options);
        ASSERT_TRUE(again.IsReady());
        EXPECT_EQ(again.prefs().GetInt("Money", 0), money);
        EXPECT_FALSE(again.platform().QuitRequested()) << "a new run starts without the request";
    }
}

}  // namespace
}  // namespace cardrive::testing
