// The camera's sweep over the bay before a career mission is skipped the way players skip an
// intro: Enter, Space, Escape, a tap anywhere or the pad's A, sent as SDL events to the game's
// window with the game's own key wiring, and A pressed on a pad that SDL itself sees plugged in.
// Paused, the pause panel keeps those keys; after the sweep Escape pauses as ever.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "BackKey.h"
#include "GameEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/window/WindowHost.h"
#include "support/GameInWindow.h"
#include "support/SdlEvents.h"
#include "window/VirtualPad.h"

namespace cardrive::testing {
namespace {

using namespace platform;

class SkipIntroTest : public ::testing::Test, public GameInWindow {
  public:
    SkipIntroTest() : GameInWindow("skip-intro") {}

    void SetUp() override {
        // No interstitial comes between the pause button and its panel.
        ASSERT_TRUE(StartGame(1e9));
        std::string error;
        if (!OpenWindow(error, [this](WindowOptions& w) { app::BindWindowKeys(w, world()); }))
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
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
        ASSERT_TRUE(game->scenes().LoadSceneNow("Carier"));
        for (int i = 0; i < 600 && !Sweeping(); ++i) Frames(1);
        ASSERT_TRUE(Sweeping()) << "no sweep before the mission";
        ASSERT_FALSE(Following());
    }

    void Key(SDL_Keycode key) { PushKeyPress(host->WindowId(), key); }
    // Window points from the top left: a tap arrives as SDL's left click.
    void Tap(int x, int y) { ClickAt(x, y); }
    void TapOn(const char* path) {
        GameObject* widget = world().Find(path);
        ASSERT_NE(widget, nullptr) << path;
        Click(*widget);
    }
    void PadA() {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }
    // Plugged in during the sweep, found by the game in the next frame, then A goes down.
    void PluggedPadA() {
        pad = std::make_unique<platform::testing::VirtualPad>();
        ASSERT_TRUE(pad->ok()) << pad->error;
        Frames(1);
        ASSERT_TRUE(Sweeping()) << "the sweep ended before the pad was pressed";
        pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    }

    platform::testing::PadsWithoutFocus background;
    std::unique_ptr<platform::testing::VirtualPad> pad;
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
        {"A on a plugged-in pad", [](SkipIntroTest& t) { t.PluggedPadA(); }},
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

// As Space skips without pulling the handbrake, so does the pad's A, though a pad is read by
// what it holds, not by its presses: the A that skipped pulls nothing until it is let go.
TEST_F(SkipIntroTest, ThePadsAThatSkippedIsNoHandbrakeUntilLetGo) {
    ASSERT_NO_FATAL_FAILURE(EnterTheSweep());
    ASSERT_NO_FATAL_FAILURE(PluggedPadA());
    Frames(3);
    ASSERT_FALSE(Sweeping());
    PlayerInput* input = PlayerInput::Of(world());
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->car().handbrake, 0.0f) << "the skip pulled the handbrake";
    pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    Frames(2);
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    Frames(2);
    EXPECT_EQ(input->car().handbrake, 1.0f) << "a fresh press of A is the handbrake again";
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
