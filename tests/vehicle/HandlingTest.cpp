/*
 * Drives each of the four cars on the proving ground and holds its handling to limits on
 * acceleration, sliding, jumping and parking. Drive has to come first, since it loads the scene
 * and finds the controls that Hold sets; the held controls then act while frames run. Slides and
 * jumps are timed by adding up frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DrivingFixture.h"

namespace cardrive::testing {
namespace {

using platform::TypeOfRace;

class HandlingTest : public DrivingFixture, public ::testing::WithParamInterface<int> {};

TEST_P(HandlingTest, FullThrottleFromRestPasses40KmhWithin5Seconds) {
    Drive(GetParam());
    Hold(1.0f);
    float passedAt = -1.0f;
    // Stops at the first frame above 40 km/h. The 300 frames are the 5 seconds, so a passedAt
    // still at -1 means the car was too slow.
    for (int frame = 1; frame <= 300 && passedAt < 0.0f; ++frame) {
        Frames(1);
        if (Car()->SpeedKmh() > 40.0f) passedAt = frame / 60.0f;
    }
    EXPECT_GT(passedAt, 0.0f) << "reached only " << Car()->SpeedKmh() << " km/h";
    EXPECT_LT(std::abs(Car()->transform().Position().x), 1.0f) << "pulls to one side";
}

TEST_P(HandlingTest, AHandbrakeTurnAbove40KmhDrifts) {
    Drive(GetParam());
    Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f);
    Hold(0.3f);
    Seconds(0.5f);
    Hold(0.3f, 1.0f, 0.0f, 1.0f);
    float slipping = 0.0f;
    float longest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        const float slip = std::abs(Car()->wheels()[3]->groundHit().sidewaysSlip);
        // One frame at or below 0.4 starts the count again, so the slide must last over a second
        // without a break.
        slipping = slip > 0.4f ? slipping + 1.0f / 60.0f : 0.0f;
        longest = std::max(longest, slipping);
    }
    EXPECT_GT(longest, 1.0f);
}

TEST_P(HandlingTest, ARampAt60KmhLeavesTheGroundForHalfASecond) {
    Drive(GetParam());
    TeleportTo("RampApproach", 60.0f);
    Hold(0.6f);
    float airborne = 0.0f;
    float longest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        // A single wheel touching counts as grounded, so this time runs only with the whole car in
        // the air.
        airborne = !Car()->IsGrounded() ? airborne + 1.0f / 60.0f : 0.0f;
        longest = std::max(longest, airborne);
    }
    EXPECT_GE(longest, 0.5f);
    // An up vector with y of 0.7 is a tilt of about 45 degrees.
    EXPECT_GT(Car()->transform().Up().y, 0.7f) << "landed on its side or roof";
}

TEST_P(HandlingTest, StopsAndParksPreciselyAtLowSpeed) {
    Drive(GetParam());
    TeleportTo("ParkingApproach", 15.0f);
    Hold(0.0f);
    const glm::vec3 start = Car()->transform().Position();
    Seconds(0.4f);
    Hold(0.0f, 0.0f, 0.6f);
    Seconds(2.0f);
    EXPECT_LT(Car()->SpeedKmh(), 0.2f);
    const glm::vec3 stopped = Car()->transform().Position();
    // With the brake released too, the car must stay put by itself.
    Hold(0.0f);
    Seconds(2.0f);
    EXPECT_LT(glm::distance(Car()->transform().Position(), stopped), 0.02f) << "creeps once parked";
    EXPECT_LT(std::abs(stopped.x - start.x), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(EveryCar, HandlingTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
}  // namespace cardrive::testing
