/*
 * Checks how a car moves between Drive, Drift and Jump, one physics step at a time, with the
 * wheels' reports set by hand so that no road is needed. A step judges ground contact first and
 * rear slip second, and a judgement that changes the type raises its own event, so one step can
 * raise two. Tests that look at events subscribe before they run frames, then compare what was
 * heard with the type left at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CarFixture.h"
#include "platform/physics/Rigidbody.h"

namespace cardrive::platform::testing {
namespace {

using T = TypeOfRace;
const std::vector<bool> kAllDown{true, true, true, true};
const std::vector<bool> kAllUp{false, false, false, false};

struct StyleCase {
    const char* name;
    T from;
    std::vector<bool> grounded;
    float rearRightSlip;
    T to;
    // In the order they are raised; empty when the step leaves the type as it was.
    std::vector<T> events;
};

class DrivingStyleTableTest : public CarFixture, public ::testing::WithParamInterface<StyleCase> {};

// One physics step from a state, with the wheels' reports set by hand.
TEST_P(DrivingStyleTableTest, OneStepGivesTheStateAndEventsOfTheTable) {
    const StyleCase& c = GetParam();
    VehicleController* car = MakeCar();
    // Set directly and before subscribing, so the list holds just what the step itself raises.
    car->_raceType = c.from;
    std::vector<T> events;
    car->SubscribeOnTypeChanged(nullptr, [&](T type) {
        // The new value is stored before the listeners hear of it.
        EXPECT_EQ(car->_raceType, type);
        events.push_back(type);
    });
    SetWheels(*car, c.grounded, c.rearRightSlip);
    world.RunFrame(kStep);
    EXPECT_EQ(car->_raceType, c.to);
    EXPECT_EQ(events, c.events);
}

// Slip counts by its size and must exceed 0.25: -0.3 slides, while 0.25 and -0.25 grip.
// LandsSliding passes both judgements: contact turns Jump into Drive, then the slip of 0.5 turns
// Drive into Drift, giving two events. The names become test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Transitions, DrivingStyleTableTest,
    ::testing::Values(
        StyleCase{"DriveLeavesTheGround", T::Drive, kAllUp, 0.0f, T::Jump, {T::Jump}},
        StyleCase{"DriftLeavesTheGround", T::Drift, kAllUp, 0.1f, T::Jump, {T::Jump}},
        StyleCase{"JumpLands", T::Jump, kAllDown, 0.0f, T::Drive, {T::Drive}},
        StyleCase{"OneWheelDownIsLanded",
                  T::Jump,
                  {false, false, true, false},
                  0.0f,
                  T::Drive,
                  {T::Drive}},
        StyleCase{"DriveSlides", T::Drive, kAllDown, 0.3f, T::Drift, {T::Drift}},
        StyleCase{"DriveSlidesLeft", T::Drive, kAllDown, -0.3f, T::Drift, {T::Drift}},
        StyleCase{"JumpSlidesInTheAir", T::Jump, kAllUp, 0.3f, T::Drift, {T::Drift}},
        StyleCase{"DriftGrips", T::Drift, kAllDown, 0.1f, T::Drive, {T::Drive}},
        StyleCase{
            "LeavesTheGroundWhileSliding", T::Drive, kAllUp, 0.5f, T::Drift, {T::Jump, T::Drift}},
        StyleCase{"LandsSliding", T::Jump, kAllDown, 0.5f, T::Drift, {T::Drive, T::Drift}},
        StyleCase{"InTheAirWithLittleSlipStaysJump", T::Jump, kAllUp, 0.25f, T::Jump, {}},
        StyleCase{"SlipOfExactlyAQuarterIsNoDrift", T::Drive, kAllDown, 0.25f, T::Drive, {}},
        StyleCase{
            "NegativeQuarterIsNoDriftEither", T::Drift, kAllDown, -0.25f, T::Drive, {T::Drive}},
        StyleCase{"DriftKeepsDrifting", T::Drift, kAllDown, 0.4f, T::Drift, {}},
        StyleCase{"DriveKeepsDriving", T::Drive, kAllDown, 0.0f, T::Drive, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class DrivingStyleTest : public CarFixture {};

TEST_F(DrivingStyleTest, SlidingInTheAirRaisesJumpThenDriftInEveryStep) {
    VehicleController* car = MakeCar();
    std::vector<T> events;
    car->SubscribeOnTypeChanged(nullptr, [&](T type) { events.push_back(type); });
    SetWheels(*car, kAllUp, 0.6f);
    // The reports stay as set for all three steps. A step starts in Drift after the first, finds
    // no wheel down and goes to Jump, then finds slip 0.6 and returns to Drift: two events a step,
    // six in all.
    world.RunFrames(3, kStep);
    EXPECT_EQ(events, (std::vector<T>{T::Jump, T::Drift, T::Jump, T::Drift, T::Jump, T::Drift}));
    EXPECT_TRUE(car->IsDrifting());
    EXPECT_FALSE(car->IsGrounded());
}

TEST_F(DrivingStyleTest, ACarWithoutWheelsNeverJumps) {
    // With no wheels there is none to lose contact, and the car has to count as grounded rather
    // than airborne.
    VehicleController* car = MakeCar(0);
    int events = 0;
    car->SubscribeOnTypeChanged(nullptr, [&](T) { ++events; });
    world.RunFrames(10, kStep);
    EXPECT_EQ(car->_raceType, T::Drive);
    EXPECT_TRUE(car->IsGrounded());
    EXPECT_EQ(events, 0);
}

TEST_F(DrivingStyleTest, WithNoListenerTheTypeStillChanges) {
    VehicleController* car = MakeCar();
    SetWheels(*car, kAllUp, 0.0f);
    world.RunFrame(kStep);
    EXPECT_EQ(car->_raceType, T::Jump);
}

TEST_F(DrivingStyleTest, AListenerThatLeftHearsNothingMore) {
    VehicleController* car = MakeCar();
    int heard = 0;
    const auto token = car->SubscribeOnTypeChanged(nullptr, [&](T) { ++heard; });
    SetWheels(*car, kAllUp, 0.0f);
    world.RunFrame(kStep);
    car->UnsubscribeOnTypeChanged(token);
    // Landing changes the type from Jump to Drive after the listener has gone, so the count stays
    // at the one event of take-off.
    SetWheels(*car, kAllDown, 0.0f);
    world.RunFrame(kStep);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(car->_raceType, T::Drive);
}

// The speed that reads exactly `kmh` in single precision.
glm::vec3 VelocityOf(float kmh) {
    // The division may round to either side, so the loops nudge v by the smallest float step, down
    // and then up.
    float v = kmh / 3.6f;
    while (v * 3.6f > kmh) v = std::nextafter(v, 0.0f);
    while (v * 3.6f < kmh) v = std::nextafter(v, 100.0f);
    return {0.0f, 0.0f, v};
}

TEST_F(DrivingStyleTest, DriftAngleFollowsTheSlipAboveTenKmhOnly) {
    VehicleController* car = MakeCar();
    auto* body =
        car->gameObject().AddComponent<Rigidbody>();  // no physics world: it only holds a speed
    SetWheels(*car, kAllDown, 0.4f);
    body->SetVelocity(VelocityOf(10.0f));
    // Exactness matters here: ten itself must still give no angle, and a reading a hair above it
    // would test the other side of the limit.
    ASSERT_EQ(car->SpeedKmh(), 10.0f);
    world.RunFrame(kStep);
    EXPECT_EQ(car->DriftAngle(), 0.0f);
    body->SetVelocity(VelocityOf(30.0f));
    world.RunFrame(kStep);
    // The same slip of 0.4 now gives an angle of 0.3.
    EXPECT_FLOAT_EQ(car->DriftAngle(), 0.4f * 0.75f);
    EXPECT_EQ(car->_raceType, T::Drift) << "the angle does not decide the type";
}

}  // namespace
}  // namespace cardrive::platform::testing
