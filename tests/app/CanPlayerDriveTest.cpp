// The player can drive only while nothing covers the controls: not under the loading overlay
// while the car already drives, nor during the camera's sweep over the bay, nor under a
// mission's win or lose panel. Checked in every frame
// of a whole career attempt (lost on a cone, tried again, won), played as a script.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "ScriptRunner.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {
namespace {

using namespace platform;

constexpr const char* kCovers[] = {"Canvas/LoadingOverlay", "Canvas/SkipButton", "WinPanel",
                                   "LosePanel"};

// At the end of every frame: may the player drive, and what covers the screen.
class CoverWatch : public FrameSystem {
  public:
    void EndFrame(World& world) override {
        PlayerInput* input = PlayerInput::Of(world);
        if (!input) return;
        const bool drives = input->CanPlayerDrive(world);
        std::string cover;
        for (const char* path : kCovers) {
            GameObject* o = world.Find(path);
            if (o && o->ActiveInHierarchy()) cover = path;
        }
        if (drives && !cover.empty() && firstFault.empty()) {
            firstFault = "the player could drive under " + cover + " of '" +
                         world.services().scenes->ActiveSceneName() + "' at " +
                         std::to_string(world.time().unscaledTime) + " s";
        }
        framesDriving += drives ? 1 : 0;
        seen[cover] = true;
    }
    std::string firstFault;
    int framesDriving = 0;
    std::map<std::string, bool> seen;
};

class CanPlayerDriveTest : public EngineFixture {
  protected:
    CanPlayerDriveTest() : EngineFixture("cardrive-can-drive-") {}
};

TEST_F(CanPlayerDriveTest, NeverUnderTheLoadingOverlayOrAResultPanel) {
    GameEngine::Options options = EngineOptions();
    options.assetsDir = CARDRIVE_ASSETS_DIR;
    ASSERT_NO_FATAL_FAILURE(StartEngine(options, "Start"));
    auto* watch = static_cast<CoverWatch*>(world->AddSystem(std::make_unique<CoverWatch>()));
    std::istringstream script(R"(
until-scene Garage 10
wait 1
click-label Career
click-label 1
until-scene Carier 10
wait 1
click-label Skip
frames 2
teleport-to Carier0_0/Spawn
input throttle=0.5 steer=0.6
wait 3
input release
wait 1
expect-active LosePanel
click-label "Try again"
frames 2
wait 1
click-label Skip
frames 3
teleport 0 0 1 0 20
input throttle=0 steer=0 brake=1
wait 4
input release
expect-active WinPanel
wait 1
)");
    std::ostringstream out, err;
    app::ScriptHost host;
    host.out = &out;
    host.err = &err;
    ASSERT_EQ(app::RunScript(*world, script, "career attempt", host), app::ScriptPassed)
        << err.str();
    EXPECT_EQ(watch->firstFault, "");
    EXPECT_GT(watch->framesDriving, 60) << "the player never drove the mission";
    for (const char* cover : kCovers) {
        EXPECT_TRUE(watch->seen[cover]) << cover << " was never up: the check saw nothing";
    }
}

// The city's own screens cover the road too: while the statistics or the settings are up the
// player cannot drive, and Back gives the car back.
TEST_F(CanPlayerDriveTest, NotWhileACityScreenIsOpen) {
    GameEngine::Options options = EngineOptions();
    options.assetsDir = CARDRIVE_ASSETS_DIR;
    ASSERT_NO_FATAL_FAILURE(StartEngine(options, "Start"));
    struct Screen {
        const char* opener;
        const char* back;
    };
    const Screen screens[] = {{"DrivingHud/StatsButton", "StatsScreen/Back"},
                              {"SettingsCanvas/SettingsButton", "SettingsScreen/Panel/Back"}};
    app::ScriptHost host;
    std::ostringstream out, err;
    host.out = &out;
    host.err = &err;
    auto play = [&](const std::string& text) {
        std::istringstream script(text);
        return app::RunScript(*world, script, "city screens", host);
    };
    ASSERT_EQ(play("until-scene Garage 10\nload-scene City\nuntil-scene City 10\nwait 1\n"),
              app::ScriptPassed)
        << err.str();
    PlayerInput* input = PlayerInput::Of(*world);
    ASSERT_NE(input, nullptr);
    ASSERT_TRUE(input->CanPlayerDrive(*world)) << "the city's car should drive before any screen";
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.opener);
        ASSERT_EQ(play(std::string("click ") + screen.opener + "\nframes 2\n"), app::ScriptPassed)
            << err.str();
        EXPECT_FALSE(input->CanPlayerDrive(*world));
        ASSERT_EQ(play(std::string("click ") + screen.back + "\nframes 2\n"), app::ScriptPassed)
            << err.str();
        EXPECT_TRUE(input->CanPlayerDrive(*world));
    }
}

}  // namespace
}  // namespace cardrive::testing
