/*
 * Checks that the dashboard follows the car's speed only while the player is the one driving it,
 * and otherwise holds the last reading. The test sets the body's velocity by hand, runs a frame
 * and reads the display.
 */
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace cardrive::platform::testing {
namespace {

class DashboardTest : public CarFixture {};

TEST_F(DashboardTest, ShowsThePlayersCarAndKeepsTheLastSpeedWhileItIsNotTheirs) {
    VehicleController* car = MakeCar();
    auto* body = car->gameObject().AddComponent<Rigidbody>();  // holds a speed, no simulation
    auto* dashboard = world.CreateGameObject("Dashboard")->AddComponent<VehicleDashboard>();
    dashboard->SetCar(car);
    body->SetVelocity({0, 0, 10});
    world.RunFrame(kStep);
    // 10 m/s times 3.6 is 36 km/h.
    EXPECT_NEAR(dashboard->speedKmh(), 36.0f, 1e-3f);

    car->SetControllable(false);
    // A live reading would now be 72, so a display that stays at 36 shows it is being held.
    body->SetVelocity({0, 0, 20});
    world.RunFrame(kStep);
    EXPECT_NEAR(dashboard->speedKmh(), 36.0f, 1e-3f) << "a car the player cannot control";

    car->SetControllable(true);
    car->SetDrivenFromOutside(true);
    world.RunFrame(kStep);
    EXPECT_NEAR(dashboard->speedKmh(), 36.0f, 1e-3f) << "a car driven from outside";

    car->SetDrivenFromOutside(false);
    world.RunFrame(kStep);
    EXPECT_NEAR(dashboard->speedKmh(), 72.0f, 1e-3f);

    world.DestroyImmediate(&car->gameObject());
    // Runs a frame with the car already destroyed, so the dashboard has to cope with a missing car
    // and keep 72.
    world.RunFrame(kStep);
    EXPECT_NEAR(dashboard->speedKmh(), 72.0f, 1e-3f) << "the car is gone";
}

}  // namespace
}  // namespace cardrive::platform::testing
