// The window's devices drive the car: keys held between their press and release (and let go
// when the window loses focus), and on-screen pedals pressed by the mouse or several fingers,
// shown only while a car drives by them; a press on a pedal presses nothing beneath it.
#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/input/BlocksDriving.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cardrive::platform::testing {
namespace {

// The helpers only queue SDL events. Nothing reaches `input` until the next Frame pumps the queue,
// so a test pushes its events, calls Frame and then reads the result.
class DriveControlsTest : public WindowTest {
  public:
    // Added before the window's own system, so the devices report after the frame's reset.
    DriveControlsTest()
        : input(static_cast<PlayerInput*>(world.AddSystem(std::make_unique<PlayerInput>()))) {}

    // A skip in the base SetUp returns only from that function, so each override must check
    // IsSkipped before it touches `host`, which may not exist then.
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        host->AttachToFrames();
        pads.Layout(kWidth, kHeight);
    }

    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = host->WindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        Push(e);
    }
    // Positions are in window pixels from the top left, cut to whole pixels because SDL's mouse
    // events carry integers.
    void Mouse(Uint32 type, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = host->WindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        Push(e);
    }
    // SDL reports touches as fractions of the window, 0 to 1, so pixels are divided by its size.
    // The id tells apart fingers that are down together.
    void Finger(Uint32 type, SDL_FingerID id, glm::vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / kWidth;
        e.tfinger.y = at.y / kHeight;
        Push(e);
    }
    glm::vec2 Centre(OnScreenControls::Pad p) const {
        return (pads.pad(p).min + pads.pad(p).max) * 0.5f;
    }

    // One windowed frame, with or without a car that drives by the controls.
    void Frame(bool carListening = true) {
        // The car is added or removed only when the flag changes, so repeated Frame() calls
        // register one car, not one per frame.
        if (carListening != _carListening) {
            carListening ? input->AddListeningCar() : input->RemoveListeningCar();
            _carListening = carListening;
        }
        // Pumping comes first so that events queued before this call count in this very frame.
        host->PumpEvents();
        world.RunFrame(1.0f / 60.0f);
        host->Present();
    }

    // Owned by the world, which took the unique_ptr. This is only a way to reach it.
    PlayerInput* input;
    // Never handed to the window: the tests use it to work out where the pads lie, which holds
    // because it is laid out for the same window size.
    OnScreenControls pads;
    bool _carListening = false;
};

// The expected values are in the order throttle, brake, steer, handbrake, with steer negative to
// the left.
struct KeyCase {
    SDL_Keycode key;
    VehicleInputs expected;
};

TEST_F(DriveControlsTest, ArrowsAndLettersDriveWhileHeld) {
    const KeyCase cases[] = {
        {SDLK_UP, {1, 0, 0, 0}},    {SDLK_w, {1, 0, 0, 0}},     {SDLK_DOWN, {0, 1, 0, 0}},
        {SDLK_s, {0, 1, 0, 0}},     {SDLK_LEFT, {0, 0, -1, 0}}, {SDLK_a, {0, 0, -1, 0}},
        {SDLK_RIGHT, {0, 0, 1, 0}}, {SDLK_d, {0, 0, 1, 0}},     {SDLK_SPACE, {0, 0, 0, 1}}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        Key(SDL_KEYDOWN, c.key);
        Frame();
        EXPECT_EQ(input->car(), c.expected);
        // No event is queued for this second frame, so the value must come from the remembered
        // key.
        Frame();
        EXPECT_EQ(input->car(), c.expected) << "held keys last until they are let go";
        Key(SDL_KEYUP, c.key);
        Frame();
        EXPECT_EQ(input->car(), VehicleInputs{});
    }
}

TEST_F(DriveControlsTest, CLooksBackAndOppositeArrowsCancel) {
    Key(SDL_KEYDOWN, SDLK_c);
    Key(SDL_KEYDOWN, SDLK_LEFT);
    // An arrow and a letter are mixed on purpose: left gives -1, D gives +1, and the steering sums
    // to 0.
    Key(SDL_KEYDOWN, SDLK_d);
    Frame();
    EXPECT_FLOAT_EQ(input->cameraLook(), 1.0f);
    EXPECT_FLOAT_EQ(input->car().steer, 0.0f);
}

TEST_F(DriveControlsTest, LosingFocusLetsGoOfEveryKey) {
    Key(SDL_KEYDOWN, SDLK_UP);
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Frame();
    ASSERT_FLOAT_EQ(input->car().throttle, 1.0f);
    // No key-up is ever sent, so the focus event alone has to release both keys.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = host->WindowId();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
    Frame();
    EXPECT_EQ(input->car(), VehicleInputs{});
}

TEST_F(DriveControlsTest, FingersHoldSeveralPadsAtOnce) {
    Frame();  // the pads are laid out and shown
    Finger(SDL_FINGERDOWN, 1, Centre(OnScreenControls::Gas));
    Finger(SDL_FINGERDOWN, 2, Centre(OnScreenControls::SteerLeft));
    Frame();
    EXPECT_EQ(input->car(), (VehicleInputs{1, 0, -1, 0}));
    // The same finger slides across without lifting: steering goes from -1 to 1 while finger 1
    // keeps the gas at 1.
    Finger(SDL_FINGERMOTION, 2, Centre(OnScreenControls::SteerRight));
    Frame();
    EXPECT_EQ(input->car(), (VehicleInputs{1, 0, 1, 0}));
    Finger(SDL_FINGERUP, 1, Centre(OnScreenControls::Gas));
    Frame();
    EXPECT_EQ(input->car(), (VehicleInputs{0, 0, 1, 0}));
}

// A button right where the gas pedal is drawn.
class PedalOverButtonTest : public DriveControlsTest {
  public:
    void SetUp() override {
        DriveControlsTest::SetUp();
        if (IsSkipped()) return;
        GameObject* canvas = AddCanvas();
        // Pads are measured in pixels from the top left, the rect from the canvas centre with y
        // upwards. A pad centre 100 pixels right of the middle and 50 below it becomes (100, -50).
        const glm::vec2 at = Centre(OnScreenControls::Gas);
        GameObject* object =
            AddRect(canvas, "Under", {at.x - kWidth / 2.0f, kHeight / 2.0f - at.y}, {60.0f, 60.0f});
        object->AddComponent<Image>();
        object->AddComponent<Button>()->onClick.Subscribe([this] { ++presses; });
    }
    void Click(bool carListening) {
        Mouse(SDL_MOUSEBUTTONDOWN, Centre(OnScreenControls::Gas));
        Frame(carListening);
        // Read between press and release, since letting go returns the throttle to 0.
        throttle = input->car().throttle;
        Mouse(SDL_MOUSEBUTTONUP, Centre(OnScreenControls::Gas));
        Frame(carListening);
    }
    int presses = 0;
    float throttle = 0.0f;
};

TEST_F(PedalOverButtonTest, WhileACarDrivesTheMouseOnThePedalIsGasOnly) {
    Frame();
    Click(true);
    EXPECT_FLOAT_EQ(throttle, 1.0f);
    EXPECT_EQ(presses, 0);
    EXPECT_FLOAT_EQ(input->car().throttle, 0.0f) << "let go with the button";
}

TEST_F(PedalOverButtonTest, PausedThereAreNoPedalsAndTheButtonIsPressed) {
    Frame();
    // The car goes on listening, so the pause alone must take the pedals away. The frame after it
    // lets that take effect before the click.
    world.time().timeScale = 0.0f;
    Frame();
    Click(true);
    EXPECT_FLOAT_EQ(throttle, 0.0f);
    EXPECT_EQ(presses, 1);
}

// A mission's result panel (or the loading overlay) over a car that still reads the controls.
TEST_F(PedalOverButtonTest, UnderAResultPanelThereAreNoPedalsAndItsButtonIsPressed) {
    Frame();
    world.Find("Canvas/Under")->AddComponent<BlocksDriving>();
    Frame();
    Click(true);
    EXPECT_FLOAT_EQ(throttle, 0.0f);
    EXPECT_EQ(presses, 1);
    // The steering pad, far from the button: drawn only once the panel has gone.
    const OnScreenControls::Rect& steer = pads.pad(OnScreenControls::SteerLeft);
    // Counts the pixels inside the steering pad whose red differs between two pictures.
    auto changed = [&](const Picture& a, const Picture& b) {
        int n = 0;
        for (int y = static_cast<int>(steer.min.y); y < static_cast<int>(steer.max.y); ++y)
            for (int x = static_cast<int>(steer.min.x); x < static_cast<int>(steer.max.x); ++x)
                n += a.At(x, y).r != b.At(x, y).r ? 1 : 0;
        return n;
    };
    const Picture covered = Draw();
    // The button lies far from the steering pad, so hiding it changes that area only through the
    // pedals returning.
    world.Find("Canvas/Under")->SetActive(false);
    Frame();
    const Picture uncovered = Draw();
    EXPECT_GT(changed(covered, uncovered), 50) << "the pedals did not come back";
}

TEST_F(PedalOverButtonTest, WithoutACarThereAreNoPedalsAndTheButtonIsPressed) {
    // The flag starts false, so in this test no car is ever registered.
    Frame(false);
    Click(false);
    EXPECT_FLOAT_EQ(throttle, 0.0f);
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace cardrive::platform::testing
