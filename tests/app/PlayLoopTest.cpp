// The Quit on a pause panel, pressed by a click in the game's window: the press lands inside a
// frame (the window's input phase), and the loop ends only after that frame, with every object
// alive until then; what the player earned just before is in the save the next start reads.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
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

namespace cardrive::testing {
namespace {

namespace fs = std::filesystem;
using namespace platform;
using app::PlayInWindow;

class PlayLoopTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        std::random_device rd;
        _data = fs::temp_directory_path() / ("cardrive-play-loop-" + std::to_string(rd()));
    }
    void TearDown() override {
        _host.reset();
        _game.reset();
        std::error_code ec;
        fs::remove_all(_data, ec);
    }

    // The game in a hidden window, in the scene; false (test skipped) without OpenGL.
    bool Start(const std::string& scene) {
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _data.string();
        options.probeUrl = "";
        options.window = true;
        // No interstitial comes between the pause button and its panel.
        options.adTimings.cacheDelay = 1e9;
        _game = std::make_unique<GameEngine>(options);
        EXPECT_TRUE(_game->IsReady());
        WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.hidden = true;
        window.audio = false;
        window.vsync = false;
        window.assetsDir = CARDRIVE_ASSETS_DIR;
        std::string error;
        _host = WindowHost::Open(_game->world(), window, error);
        if (!_host) {
            _skipReason = "no OpenGL 3.3 context on this machine: " + error;
            return false;
        }
        _host->AttachToFrames();
        EXPECT_TRUE(_game->scenes().LoadSceneNow(scene));
        EXPECT_EQ(PlayInWindow(_game->world(), *_host, 30), 30) << "quit before any press";
        return true;
    }

    void Click(GameObject& widget) {
        UiSystem::Of(_game->world()).UpdateLayout(_game->world());
        const glm::vec3 p = widget.GetComponent<RectTransform>()->WorldPointAt({0.5f, 0.5f});
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = _host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(p.x);
            e.button.y = kHeight - 1 - static_cast<int>(p.y);
            SDL_PushEvent(&e);
        }
    }

    std::unique_ptr<GameEngine> _game;
    std::unique_ptr<WindowHost> _host;  // goes before the game it draws
    fs::path _data;
    std::string _skipReason;
};

TEST_F(PlayLoopTest, AClickOnQuitEndsTheLoopAfterItsFrameAndKeepsWhatWasEarned) {
    for (const char* scene : {"Garage", "City"}) {
        SCOPED_TRACE(scene);
        if (!Start(scene)) GTEST_SKIP() << _skipReason;
        World& world = _game->world();
        GameObject* pause = world.Find("Canvas/PauseButton");
        ASSERT_NE(pause, nullptr);
        ASSERT_TRUE(pause->GetComponent<Button>()->Press());
        PlayInWindow(world, *_host, 2);
        GameObject* quit = world.Find("Canvas/PausePanel/QuitButton");
        ASSERT_NE(quit, nullptr) << "the pause panel has no Quit button";
        ASSERT_TRUE(quit->ActiveInHierarchy());
        // A listener after the authored binding: the press goes on to its end on live objects.
        int heardAlive = 0;
        quit->GetComponent<Button>()->onClick.Subscribe(
            [&] { heardAlive += world.Find("Canvas/PausePanel/QuitButton") == quit ? 1 : 0; });
        const int money = _game->prefs().GetInt("Money", 0) + 1234;
        _game->prefs().SetInt("Money", money);
        Click(*quit);
        EXPECT_EQ(PlayInWindow(world, *_host, 120), 1) << "the loop did not end after the click";
        EXPECT_EQ(heardAlive, 1);
        EXPECT_EQ(world.Find("Canvas/PausePanel/QuitButton"), quit)
            << "the scene was taken down before the loop returned";

        _host.reset();
        ASSERT_TRUE(_game->Close());
        _game.reset();
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _data.string();
        options.probeUrl = "";
        GameEngine again(options);
        ASSERT_TRUE(again.IsReady());
        EXPECT_EQ(again.prefs().GetInt("Money", 0), money);
        EXPECT_FALSE(again.platform().QuitRequested()) << "a new run starts without the request";
    }
}

}  // namespace
}  // namespace cardrive::testing
