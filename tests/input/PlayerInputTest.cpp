// Every device reports into one set of car controls: the strongest value wins, automation holds
// its own over them, and nothing a device held lasts past the frame it reported in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/BlocksDriving.h"
#include "platform/input/PlayerInput.h"

namespace cardrive::platform {
namespace {

class PlayerInputTest : public ::testing::Test {
  protected:
    World world;
    PlayerInput* input =
        static_cast<PlayerInput*>(world.AddSystem(std::make_unique<PlayerInput>()));
};

TEST_F(PlayerInputTest, TheValueFurthestFromRestWinsAcrossDevices) {
    input->Input(world);
    input->Report({1.0f, 0.0f, -1.0f, 0.0f});       // keys: gas, full left
    input->Report({0.4f, 0.2f, 0.3f, 0.0f}, 0.5f);  // a pad, lightly
    input->Report({0.0f, 0.0f, 0.0f, 1.0f});        // the on-screen handbrake, nothing else
    const VehicleInputs& car = input->car();
    EXPECT_FLOAT_EQ(car.throttle, 1.0f);
    EXPECT_FLOAT_EQ(car.brake, 0.2f);
    EXPECT_FLOAT_EQ(car.steer, -1.0f);  // an idle pad does not undo a pressed key
    EXPECT_FLOAT_EQ(car.handbrake, 1.0f);
    EXPECT_FLOAT_EQ(input->cameraLook(), 0.5f);
}

TEST_F(PlayerInputTest, EachFrameStartsFromRest) {
    input->Report({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f);
    input->Input(world);
    EXPECT_EQ(input->car(), VehicleInputs{});
    EXPECT_FLOAT_EQ(input->cameraLook(), 0.0f);
}

TEST_F(PlayerInputTest, OutOfRangeAndBrokenValuesAreKeptInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input->Report({5.0f, nan, -7.0f, -1.0f}, std::numeric_limits<float>::infinity());
    const VehicleInputs& car = input->car();
    EXPECT_FLOAT_EQ(car.throttle, 1.0f);
    EXPECT_FLOAT_EQ(car.brake, 0.0f);
    EXPECT_FLOAT_EQ(car.steer, -1.0f);
    EXPECT_FLOAT_EQ(car.handbrake, 0.0f);
    EXPECT_FLOAT_EQ(input->cameraLook(), 0.0f);
}

TEST_F(PlayerInputTest, HeldValuesOverrideTheDevicesUntilReleased) {
    input->Hold({0.3f, 0.0f, 0.5f, 0.0f});
    input->Report({1.0f, 1.0f, -1.0f, 1.0f}, 1.0f);
    EXPECT_EQ(input->car(), (VehicleInputs{0.3f, 0.0f, 0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(input->cameraLook(), 0.0f);
    input->Release();
    EXPECT_FALSE(input->IsHeld());
    EXPECT_EQ(input->car(), (VehicleInputs{1.0f, 1.0f, -1.0f, 1.0f}));
}

TEST_F(PlayerInputTest, CarsCountThemselvesInAndOutOfTheControls) {
    EXPECT_FALSE(input->IsCarListening());
    input->AddListeningCar();
    input->AddListeningCar();
    input->RemoveListeningCar();
    EXPECT_TRUE(input->IsCarListening()) << "one car of two still listens";
    input->RemoveListeningCar();
    input->RemoveListeningCar();  // once too often: no debt for the next car
    EXPECT_FALSE(input->IsCarListening());
    input->AddListeningCar();
    EXPECT_TRUE(input->IsCarListening());
}

// A result panel and the loading overlay (each with BlocksDriving) may be up together, come and
// go by activation or be destroyed: the player drives again only once the last one has gone.
TEST_F(PlayerInputTest, ScreensOverTheControlsStopThePlayerDrivingUntilTheLastGoes) {
    GameObject* result = world.CreateGameObject("ResultPanel");
    result->AddComponent<BlocksDriving>();
    GameObject* overlay = world.CreateGameObject("LoadingOverlay");
    overlay->SetActive(false);
    overlay->AddComponent<BlocksDriving>();
    input->AddListeningCar();
    auto drives = [&] {
        input->Input(world);
        input->Report({1.0f, 0.0f, 0.5f, 0.0f});
        return input->CanPlayerDrive(world) && input->car().throttle == 1.0f;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool drives;
    };
    const Step steps[] = {
        {"a result panel up", [] {}, false},
        {"and the overlay over it", [&] { overlay->SetActive(true); }, false},
        {"the panel gone, the overlay still up", [&] { result->SetActive(false); }, false},
        {"the overlay shown twice is counted once", [&] { overlay->SetActive(true); }, false},
        {"the overlay gone too", [&] { overlay->SetActive(false); }, true},
        {"the panel back", [&] { result->SetActive(true); }, false},
        {"the panel destroyed", [&] { world.DestroyImmediate(result); }, true},
        {"paused", [&] { world.time().timeScale = 0.0f; }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(drives(), step.drives);
        EXPECT_EQ(input->ControlsCovered(), !step.drives && world.time().timeScale > 0.0f);
    }
}

TEST_F(PlayerInputTest, UnderACoverTheDevicesRestButAutomationStillHolds) {
    world.CreateGameObject("ResultPanel")->AddComponent<BlocksDriving>();
    input->Report({1.0f, 0.5f, -1.0f, 1.0f});
    EXPECT_EQ(input->car(), VehicleInputs{}) << "a key held under the panel moved the car";
    input->Hold({0.3f, 0.0f, 0.5f, 0.0f});
    EXPECT_EQ(input->car(), (VehicleInputs{0.3f, 0.0f, 0.5f, 0.0f}));
}

TEST_F(PlayerInputTest, WithoutACarListeningThePlayerDrivesNothing) {
    EXPECT_FALSE(input->CanPlayerDrive(world));
    input->AddListeningCar();
    EXPECT_TRUE(input->CanPlayerDrive(world));
}

}  // namespace
}  // namespace cardrive::platform
