// The mission clock and the parking countdown follow the game's scaled time at any frame rate:
// a frame longer than their tick holds several ticks, none is lost. The clock counts only the
// time the player could drive.
#include <gtest/gtest.h>

#include "career/ParkingTimer.h"
#include "career/Timer.h"
#include "platform/input/BlocksDriving.h"
#include "shell/ShellFixture.h"

namespace cardrive::testing {
namespace {

class MissionClockTest : public ShellFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        WriteProject({"Lot"}, "Lot", {});
        WriteAsset("scenes/Lot.json", FlowScene(false, ""));
        Boot("Lot");
    }
    float FrameSeconds() const { return 1.0f / static_cast<float>(GetParam()); }
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds / FrameSeconds() + 0.5);
        for (int i = 0; i < frames; ++i) world->RunFrame(FrameSeconds());
    }
};

TEST_P(MissionClockTest, TheClockReadsTheTimePlayed) {
    auto* clock = world->CreateGameObject("Clock")->AddComponent<Timer>();
    clock->EnableService();
    RunFor(3.0);
    EXPECT_NEAR(clock->currentTime(), 3.0f, FrameSeconds() + 0.021f)
        << "at " << GetParam() << " frames per second";
}

TEST_P(MissionClockTest, AScreenOverTheCarHoldsTheClock) {
    auto* clock = world->CreateGameObject("Clock")->AddComponent<Timer>();
    clock->EnableService();
    RunFor(1.0);
    // A dialog opens over the car (the connection check after a change of scene): the player
    // cannot drive, so the time is not theirs to lose.
    platform::GameObject* dialog = world->CreateGameObject("Dialog");
    dialog->AddComponent<platform::BlocksDriving>();
    RunFor(2.0);
    EXPECT_NEAR(clock->currentTime(), 1.0f, FrameSeconds() + 0.021f)
        << "the clock ran under the dialog at " << GetParam() << " frames per second";
    world->Destroy(dialog);
    RunFor(1.0);
    EXPECT_NEAR(clock->currentTime(), 2.0f, 2 * FrameSeconds() + 0.021f)
        << "the clock did not go on after the dialog at " << GetParam() << " frames per second";
}

TEST_P(MissionClockTest, TheCountdownEndsWhenItsTimeHasPassed) {
    auto* timer = world->CreateGameObject("Countdown")->AddComponent<ParkingTimer>();
    timer->_timeToWin = 2.0f;
    timer->EnableService();
    timer->TrackRun(timer->StartRoutine(timer->CheckTime()));
    RunFor(2.0 - 3 * FrameSeconds());
    EXPECT_FALSE(timer->IsCompleted()) << "early, at " << GetParam() << " frames per second";
    RunFor(4 * FrameSeconds());
    EXPECT_TRUE(timer->IsCompleted()) << "late, at " << GetParam() << " frames per second";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, MissionClockTest, ::testing::Values(30, 60, 144));

}  // namespace
}  // namespace cardrive::testing
