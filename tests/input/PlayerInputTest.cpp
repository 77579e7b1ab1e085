// Every device reports into one set of car controls: the strongest value wins, automation holds
// its own over them, and nothing a device held lasts past the frame it reported in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/World.h"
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

TEST_F(PlayerInputTest, ACarListensForHalfASecondAfterItLastRead) {
    EXPECT_FALSE(input->IsCarListening(0.0));
    input->NoteCarListening(10.0);
    EXPECT_TRUE(input->IsCarListening(10.5));
    EXPECT_FALSE(input->IsCarListening(10.51));
}

}  // namespace
}  // namespace cardrive::platform
