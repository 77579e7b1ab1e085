// Going to another window in the middle of a drive, or pulling the pad out, pauses it, as the
// pause button would: the player comes back to the pause panel, not to a car that coasted into
// a wall or a mission clock that kept running. Only a drive pauses: not the garage, not a game
// already paused. The pad's Start pauses and resumes, as Escape does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "BackKey.h"
#include "GameEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/SceneManager.h"
#include "support/GameInWindow.h"
#include "support/SdlEvents.h"
#include "window/VirtualPad.h"

namespace cardrive::testing {
namespace {

using namespace platform;

class FocusPauseTest : public ::testing::Test, public GameInWindow {
  public:
    FocusPauseTest() : GameInWindow("focus-pause") {}

    void SetUp() override {
        ASSERT_TRUE(StartGame(1e9));  // no interstitial comes between the pause and its panel
        std::string error;
        if (!OpenWindow(error, [this](WindowOptions& w) { app::BindWindowKeys(w, world()); }))
            GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
    }

    void Enter(const char* scene) {
        ASSERT_TRUE(game->scenes().LoadSceneNow(scene));
        for (int i = 0; i < 600 && !Settled(scene); ++i) Frames(1);
        ASSERT_TRUE(Settled(scene)) << scene << " did not settle";
    }
    // A driving scene has its car under the player's hands; the garage has its car shown.
    bool Settled(const std::string& scene) {
        if (scene != "Garage") return PlayerInput::Of(world())->CanPlayerDrive(world());
        GameObject* overlay = world().Find("Canvas/LoadingOverlay");
        return overlay && !overlay->ActiveInHierarchy();
    }
    void LoseFocus() {
        PushWindowEvent(host->WindowId(), SDL_WINDOWEVENT_FOCUS_LOST);
        Frames(2);
    }
    bool Paused() { return world().time().timeScale == 0.0f; }
    bool Shown(const char* path) {
        GameObject* object = world().Find(path);
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(FocusPauseTest, ADriveInTheCityPausesAndStaysPausedWhenFocusGoesAgain) {
    ASSERT_NO_FATAL_FAILURE(Enter("City"));
    LoseFocus();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
    LoseFocus();  // a second loss must not press resume
    EXPECT_TRUE(Paused()) << "losing focus again resumed the game";
}

TEST_F(FocusPauseTest, APadPulledOutMidDrivePauses) {
    platform::testing::PadsWithoutFocus background;
    platform::testing::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << pad.error;
    ASSERT_NO_FATAL_FAILURE(Enter("City"));
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Frames(5);
    ASSERT_FALSE(Paused());
    pad.Unplug();
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Shown("Canvas/PausePanel"));
}

TEST_F(FocusPauseTest, ThePadsStartPausesAndResumesADrive) {
    platform::testing::PadsWithoutFocus background;
    platform::testing::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << pad.error;
    ASSERT_NO_FATAL_FAILURE(Enter("City"));
    for (const bool paused : {true, false}) {
        pad.Button(SDL_CONTROLLER_BUTTON_START, true);
        Frames(2);
        pad.Button(SDL_CONTROLLER_BUTTON_START, false);
        Frames(2);
        EXPECT_EQ(Paused(), paused);
        EXPECT_EQ(Shown("Canvas/PausePanel"), paused);
    }
}

TEST_F(FocusPauseTest, TheGarageIsNotPaused) {
    ASSERT_NO_FATAL_FAILURE(Enter("Garage"));
    LoseFocus();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Shown("Canvas/PausePanel"));
}

}  // namespace
}  // namespace cardrive::testing
