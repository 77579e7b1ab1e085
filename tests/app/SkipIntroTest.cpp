// The camera's sweep over the bay before a career mission is skipped the way players skip an
// intro: Enter, Space, Escape, a tap anywhere or the pad's A, sent as SDL events to the game's
// window with the game's own key wiring. Paused, the pause panel keeps those keys; after the
// sweep Escape pauses as ever.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BackKey.h"
#include "GameEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/window/WindowHost.h"

namespace cardrive::testing {
namespace {

namespace fs = std::filesystem;
using namespace platform;

class SkipIntroTest : public ::testing::Test {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        std::random_device rd;
        _data = fs::temp_directory_path() / ("cardrive-skip-intro-" + std::to_string(rd()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _data.string();
        options.probeUrl = "";
        options.window = true;
        // No interstitial comes between the pause button and its panel.
        options.adTimings.cacheDelay = 1e9;
        _game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(_game->IsReady());
        WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.hidden = true;
        window.audio = false;
        window.vsync = false;
        window.assetsDir = CARDRIVE_ASSETS_DIR;
        app::BindWindowKeys(window, _game->world());
        std::string error;
        _host = WindowHost::Open(_game->world(), window, error);
        if (!_host) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
        _host->AttachToFrames();
    }
    void TearDown() override {
        _host.reset();
        _game.reset();
        std::error_code ec;
        fs::remove_all(_data, ec);
    }

    World& world() { return _game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _host->PumpEvents();
            world().RunFrame(1.0f / 60.0f);
            _host->Present();
        }
    }
    bool Shown(const char* path) {
        GameObject* object = world().Find(path);
        return object && object->ActiveInHierarchy();
    }
    bool Sweeping() { return Shown("Canvas/SkipButton"); }
    bool Paused() { return world().time().timeScale == 0.0f; }
    bool Following() {
        auto* camera = world().FindObjectOfType<FollowCamera>();
        return camera && camera->enabled();
    }

    // The career scene, freshly loaded, in the first frames of its sweep.
    void EnterTheSweep() {
        ASSERT_TRUE(_game->scenes().LoadSceneNow("Carier"));
        for (int i = 0; i < 600 && !Sweeping(); ++i) Frames(1);
        ASSERT_TRUE(Sweeping()) << "no sweep before the mission";
        ASSERT_FALSE(Following());
    }

    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = _host->WindowId();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // Window points from the top left.
    void Tap(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = _host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }
    void TapOn(const char* path) {
        GameObject* widget = world().Find(path);
        ASSERT_NE(widget, nullptr) << path;
        UiSystem::Of(world()).UpdateLayout(world());
        const glm::vec3 p = widget->GetComponent<RectTransform>()->WorldPointAt({0.5f, 0.5f});
        Tap(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    }
    void PadA() {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<GameEngine> _game;
    std::unique_ptr<WindowHost> _host;  // goes before the game it draws
    fs::path _data;
};

TEST_F(SkipIntroTest, CommonKeysATapAndThePadSkipTheSweepAndOpenNoPausePanel) {
    const std::pair<const char*, std::function<void(SkipIntroTest&)>> presses[] = {
        {"Enter", [](SkipIntroTest& t) { t.Key(SDLK_RETURN); }},
        {"Space", [](SkipIntroTest& t) { t.Key(SDLK_SPACE); }},
        {"Escape", [](SkipIntroTest& t) { t.Key(SDLK_ESCAPE); }},
        {"a tap in the middle of the screen", [](SkipIntroTest& t) { t.Tap(kWidth / 2, 150); }},
        // Where the pause button is: the sweep is what is on show, so the tap skips it.
        {"a tap on the pause button", [](SkipIntroTest& t) { t.TapOn("Canvas/PauseButton"); }},
        {"the pad's A", [](SkipIntroTest& t) { t.PadA(); }},
    };
    for (const auto& [what, press] : presses) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(EnterTheSweep());
        press(*this);
        Frames(2);
        EXPECT_FALSE(Sweeping()) << "the sweep still runs";
        EXPECT_TRUE(Following()) << "the camera did not come back behind the car";
        EXPECT_FALSE(Paused());
        EXPECT_FALSE(Shown("Canvas/PausePanel"));
    }
}

TEST_F(SkipIntroTest, PausedTheKeysBelongToThePausePanelAndAfterTheSweepEscapePauses) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSweep());
    GameObject* pause = world().Find("Canvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->GetComponent<Button>()->Press());
    Frames(2);
    ASSERT_TRUE(Paused());
    Key(SDLK_RETURN);
    Frames(2);
    EXPECT_TRUE(Sweeping()) << "Enter skipped the sweep behind the pause panel";
    Key(SDLK_ESCAPE);
    Frames(2);
    EXPECT_FALSE(Paused()) << "Escape did not resume";
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
    EXPECT_TRUE(Sweeping()) << "resuming skipped the sweep as well";

    Key(SDLK_ESCAPE);  // skips the sweep
    Frames(2);
    ASSERT_FALSE(Sweeping());
    Key(SDLK_ESCAPE);  // nothing on show: pauses
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
}

}  // namespace
}  // namespace cardrive::testing
