// Game pads drive the car through SDL's own controller mapping, with pads that exist for SDL
// (virtual joysticks) rather than hand-made events: a pad plugged in while playing or before
// the game starts is found, opened and read; triggers, stick, d-pad and buttons do what players
// expect; a pad pulled out mid-press lets go of the car; two pads drive together.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VirtualPad.h"
#include "WindowFixture.h"
#include "platform/input/PlayerInput.h"
#include "support/HiddenWindow.h"

namespace cardrive::platform::testing {
namespace {

// A trigger pressed this far (0 released, 1 all the way) in the joystick's own range.
Sint16 Trigger(float fraction) {
    return static_cast<Sint16>(SDL_JOYSTICK_AXIS_MIN + fraction * 65535.0f);
}
// A stick pushed this far (-1 left or up .. 1 right or down).
Sint16 Stick(float fraction) {
    return static_cast<Sint16>(fraction * SDL_JOYSTICK_AXIS_MAX);
}

class GamePadTest : public WindowTest {
  public:
    // Added before the window's own system, so the devices report after the frame's reset.
    GamePadTest()
        : input(static_cast<PlayerInput*>(world.AddSystem(std::make_unique<PlayerInput>()))) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        host->AttachToFrames();
        input->AddListeningCar();
        Frame();
    }
    void TearDown() override {
        // Pads go while the window still listens, so no device is left behind for the next test.
        pads.clear();
        if (host) Frame();
        WindowTest::TearDown();
    }

    VirtualPad& Plug(const char* name = "Test pad") {
        pads.push_back(std::make_unique<VirtualPad>(name));
        EXPECT_TRUE(pads.back()->ok()) << pads.back()->error;
        return *pads.back();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            host->PumpEvents();
            world.RunFrame(1.0f / 60.0f);
            host->Present();
        }
    }

    // A new window for the same world, as the game opens when it starts.
    bool Reopen(std::string& error) {
        host.reset();
        host =
            WindowHost::Open(world, cardrive::testing::HiddenWindowOptions(kWidth, kHeight), error);
        if (!host) return false;
        host->AttachToFrames();
        return true;
    }

    void ExpectCar(const VehicleInputs& expected, float look = 0.0f) {
        const VehicleInputs& car = input->car();
        EXPECT_NEAR(car.throttle, expected.throttle, 1e-3f) << "throttle";
        EXPECT_NEAR(car.brake, expected.brake, 1e-3f) << "brake";
        EXPECT_NEAR(car.steer, expected.steer, 1e-3f) << "steer";
        EXPECT_NEAR(car.handbrake, expected.handbrake, 1e-3f) << "handbrake";
        EXPECT_NEAR(input->cameraLook(), look, 1e-3f) << "camera look";
    }

    PadsWithoutFocus background;
    PlayerInput* input;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

struct PadCase {
    const char* what;
    std::vector<std::pair<SDL_GameControllerAxis, Sint16>> axes;
    std::vector<SDL_GameControllerButton> buttons;
    VehicleInputs expected;
    float look = 0.0f;
};

TEST_F(GamePadTest, TriggersStickDpadAndButtonsDriveThroughTheControllerMapping) {
    const PadCase cases[] = {
        {"right trigger all the way",
         {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1)}},
         {},
         {1, 0, 0, 0}},
        // Past the trigger's dead zone the rest of its travel is the whole pedal.
        {"right trigger half way",
         {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.525f)}},
         {},
         {0.5f, 0, 0, 0}},
        {"right trigger barely touched",
         {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.03f)}},
         {},
         {0, 0, 0, 0}},
        {"left trigger all the way",
         {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, Trigger(1)}},
         {},
         {0, 1, 0, 0}},
        {"left stick full right",
         {{SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFull}},
         {},
         {0, 0, 1, 0}},
        {"left stick full left",
         {{SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFullLeft}},
         {},
         {0, 0, -1, 0}},
        {"left stick resting a little off centre",
         {{SDL_CONTROLLER_AXIS_LEFTX, Stick(0.1f)}},
         {},
         {0, 0, 0, 0}},
        {"left stick past its dead zone",
         {{SDL_CONTROLLER_AXIS_LEFTX, Stick(-0.575f)}},
         {},
         {0, 0, -0.5f, 0}},
        // Forward on the stick is not the gas: the triggers are.
        {"left stick pushed forward",
         {{SDL_CONTROLLER_AXIS_LEFTY, VirtualPad::kFullLeft}},
         {},
         {0, 0, 0, 0}},
        {"d-pad left", {}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {0, 0, -1, 0}},
        {"d-pad right", {}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {0, 0, 1, 0}},
        {"d-pad left with the stick right",
         {{SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFull}},
         {SDL_CONTROLLER_BUTTON_DPAD_LEFT},
         {0, 0, -1, 0}},
        {"A", {}, {SDL_CONTROLLER_BUTTON_A}, {0, 0, 0, 1}},
        {"right shoulder", {}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, {0, 0, 0, 1}},
        {"the other face buttons and the left shoulder",
         {},
         {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
         {0, 0, 0, 0}},
        {"Y", {}, {SDL_CONTROLLER_BUTTON_Y}, {0, 0, 0, 0}, 1.0f},
        {"right stick full right",
         {{SDL_CONTROLLER_AXIS_RIGHTX, VirtualPad::kFull}},
         {},
         {0, 0, 0, 0},
         1.0f},
        {"right stick full left",
         {{SDL_CONTROLLER_AXIS_RIGHTX, VirtualPad::kFullLeft}},
         {},
         {0, 0, 0, 0},
         -1.0f},
        {"right stick resting a little off centre",
         {{SDL_CONTROLLER_AXIS_RIGHTX, Stick(0.1f)}},
         {},
         {0, 0, 0, 0}},
        {"gas, steering and handbrake together",
         {{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1)},
          {SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFull}},
         {SDL_CONTROLLER_BUTTON_A},
         {1, 0, 1, 1}},
    };
    VirtualPad& pad = Plug();
    ASSERT_TRUE(pad.ok());
    Frame();
    for (const PadCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [axis, value] : c.axes) pad.Axis(axis, value);
        for (SDL_GameControllerButton b : c.buttons) pad.Button(b, true);
        Frame();
        ExpectCar(c.expected, c.look);
        Frame();
        ExpectCar(c.expected, c.look);  // held, it lasts
        pad.Rest();
        Frame();
        ExpectCar({});
    }
}

// SDL takes a pad's first values as where it rests and passes what is held a frame later.
TEST_F(GamePadTest, APadPluggedInWhilePlayingDrivesWithinTwoFrames) {
    Frame(30);
    ExpectCar({});
    VirtualPad& pad = Plug();
    ASSERT_TRUE(pad.ok());
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFullLeft);
    Frame(2);
    ExpectCar({1, 0, -1, 0});
}

// The pad most players have: there before the game's window opens.
TEST_F(GamePadTest, APadPluggedInBeforeTheGameStartsDrivesAndIsLetGoWhenPulledOut) {
    // The pad needs SDL's joysticks running before any window starts them.
    struct Joysticks {
        Joysticks() { started = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0; }
        ~Joysticks() {
            if (started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
        bool started = false;
    } joysticks;
    ASSERT_TRUE(joysticks.started) << SDL_GetError();
    host.reset();
    VirtualPad& pad = Plug();
    ASSERT_TRUE(pad.ok());
    std::string error;
    ASSERT_TRUE(Reopen(error)) << error;
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    Frame();
    ExpectCar({1, 0, 0, 0});
    ASSERT_NE(SDL_GameControllerFromInstanceID(pad.id()), nullptr) << "the game never opened it";

    pad.Unplug();
    Frame();
    ExpectCar({});
    EXPECT_EQ(SDL_GameControllerFromInstanceID(pad.id()), nullptr)
        << "the game still holds a pad that has gone";
}

TEST_F(GamePadTest, APadPulledOutMidPressLetsGoOfTheCarAndWorksWhenPluggedBackIn) {
    VirtualPad& pad = Plug();
    ASSERT_TRUE(pad.ok());
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Trigger(1));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFull);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    ASSERT_NO_FATAL_FAILURE(ExpectCar({1, 1, 1, 1}, 1.0f));

    pad.Unplug();  // with everything held
    Frame();
    ExpectCar({});
    EXPECT_EQ(SDL_GameControllerFromInstanceID(pad.id()), nullptr)
        << "the game still holds a pad that has gone";
    Frame(10);
    {
        SCOPED_TRACE("frames after the pad went");
        ExpectCar({});
    }

    VirtualPad& again = Plug();
    ASSERT_TRUE(again.ok());
    again.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    Frame(2);
    ExpectCar({1, 0, 0, 0});
}

TEST_F(GamePadTest, TwoPadsDriveTogetherAndAnIdleOneOverridesNothing) {
    VirtualPad& first = Plug("First pad");
    VirtualPad& second = Plug("Second pad");
    ASSERT_TRUE(first.ok() && second.ok());
    Frame();

    // Either pad alone drives while the other rests.
    first.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    first.Axis(SDL_CONTROLLER_AXIS_LEFTX, Stick(-0.575f));
    Frame();
    ExpectCar({1, 0, -0.5f, 0});
    first.Rest();
    second.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(1));
    second.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frame();
    ExpectCar({1, 0, 0, 1});

    // Both at once: each pedal is the harder press, the steering the one turned further.
    first.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Trigger(0.525f));
    first.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Trigger(1));
    first.Axis(SDL_CONTROLLER_AXIS_LEFTX, Stick(-0.575f));
    second.Axis(SDL_CONTROLLER_AXIS_LEFTX, VirtualPad::kFull);
    Frame();
    ExpectCar({1, 1, 1, 1});

    // The second pulled out: the first keeps what it holds.
    second.Unplug();
    Frame();
    ExpectCar({0.5f, 1, -0.5f, 0});
}

}  // namespace
}  // namespace cardrive::platform::testing
