// A car counts itself in the player's controls exactly while it drives by them, so the
// on-screen pedals come and go with it at once: not on show in the garage, not while it cannot
// be controlled or is driven from outside, not once disabled or destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "CarFixture.h"
#include "platform/input/PlayerInput.h"

namespace cardrive::platform::testing {
namespace {

class ListeningCarTest : public CarFixture {
  protected:
    PlayerInput* input =
        static_cast<PlayerInput*>(world.AddSystem(std::make_unique<PlayerInput>()));
};

TEST_F(ListeningCarTest, ACarListensExactlyWhileThePlayerDrivesIt) {
    VehicleController* car = MakeCar();
    struct Step {
        const char* what;
        std::function<void()> act;
        bool listens;
    };
    const Step steps[] = {
        {"a new car", [] {}, true},
        {"held still on show", [&] { car->SetHeldStill(true); }, false},
        {"cannot be controlled as well", [&] { car->SetControllable(false); }, false},
        {"let go, still not controllable", [&] { car->SetHeldStill(false); }, false},
        {"controllable again", [&] { car->SetControllable(true); }, true},
        {"set controllable twice", [&] { car->SetControllable(true); }, true},
        {"driven from outside", [&] { car->SetDrivenFromOutside(true); }, false},
        {"back to the player", [&] { car->SetDrivenFromOutside(false); }, true},
        {"its object inactive", [&] { car->gameObject().SetActive(false); }, false},
        {"active again", [&] { car->gameObject().SetActive(true); }, true},
        {"destroyed", [&] { world.DestroyImmediate(&car->gameObject()); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(input->IsCarListening(), step.listens);
    }
    // The count was left exactly: a second car is the only one.
    VehicleController* second = MakeCar();
    EXPECT_TRUE(input->IsCarListening());
    second->SetHeldStill(true);
    EXPECT_FALSE(input->IsCarListening());
}

}  // namespace
}  // namespace cardrive::platform::testing
