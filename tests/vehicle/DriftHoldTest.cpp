#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrivingFixture.h"
#include "platform/physics/Rigidbody.h"

namespace cardrive::testing {
namespace {

using platform::TypeOfRace;

constexpr float kStep = 1.0f / 60.0f;

// How the car moves against where it points.
class SlideFixture : public DrivingFixture {
  protected:
    // The nose's turn from the direction of travel, degrees, + pointing right of it.
    float SlideDegrees() const {
        const glm::vec3 v = Car()->gameObject().GetComponent<platform::Rigidbody>()->velocity();
        const glm::vec3 forward = Car()->transform().Forward();
        const glm::vec3 right = Car()->transform().Right();
        return glm::degrees(std::atan2(-glm::dot(v, right), glm::dot(v, forward)));
    }
    float YawRate() const {
        const glm::vec3 w =
            Car()->gameObject().GetComponent<platform::Rigidbody>()->angularVelocity();
        return glm::dot(w, Car()->transform().Up());
    }
    float RearRightSlip() const { return std::abs(Car()->wheels()[3]->groundHit().sidewaysSlip); }
};

// Drifts round the proving ground's circle the way a player would: a handbrake flick at its
// edge, then throttle with counter-steer, then hands off.
class DriftHoldTest : public SlideFixture, public ::testing::WithParamInterface<int> {
  protected:
    // Into the circle: up to speed on the run-in, then the flick of the handbrake to the left.
    void FlickIntoTheCircle() {
        TeleportTo("DriftStart", 60.0f);
        Hold(0.4f);
        Seconds(1.2f);
        Hold(0.3f, -1.0f, 0.0f, 1.0f);
        Frames(24);
    }
};

TEST_P(DriftHoldTest, ThrottleAndCounterSteerHoldADriftThatEndsWhenLetGo) {
    Drive(GetParam());
    FlickIntoTheCircle();

    // Throttle held; the steering catches the nose when it swings further than it should.
    float drifting = 0.0f;
    float longest = 0.0f;
    float widestSlide = 0.0f;
    float fastestYaw = 0.0f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        const float over = std::abs(SlideDegrees()) - 25.0f;
        Hold(0.7f, std::clamp(0.3f + over / 25.0f, 0.0f, 1.0f));
        Frames(1);
        const bool sliding = RearRightSlip() > 0.25f && Car()->_raceType == TypeOfRace::Drift;
        drifting = sliding ? drifting + kStep : 0.0f;
        longest = std::max(longest, drifting);
        widestSlide = std::max(widestSlide, std::abs(SlideDegrees()));
        fastestYaw = std::max(fastestYaw, std::abs(YawRate()));
    }
    EXPECT_GE(longest, 4.0f) << "the drift was not held";
    EXPECT_LT(widestSlide, 90.0f) << "spun: the nose turned past the travel";
    EXPECT_LT(fastestYaw, 2.5f) << "rad/s: the car whipped round";
    EXPECT_GT(Car()->SpeedKmh(), 25.0f) << "the slide ate the speed";

    // Hands off: grip comes back within a second and a half, pointing along the travel, and
    // the car does not snap the other way afterwards.
    Hold(0.0f);
    float regripped = -1.0f;
    float worstAfter = 0.0f;
    for (int frame = 1; frame <= 150; ++frame) {
        Frames(1);
        if (regripped < 0.0f && Car()->_raceType == TypeOfRace::Drive &&
            std::abs(SlideDegrees()) < 15.0f)
            regripped = frame * kStep;
        if (regripped >= 0.0f) worstAfter = std::max(worstAfter, std::abs(SlideDegrees()));
    }
    EXPECT_GE(regripped, 0.0f) << "still sliding at " << SlideDegrees() << " degrees";
    EXPECT_LE(regripped, 1.5f);
    EXPECT_LT(worstAfter, 15.0f) << "snapped back into a slide";
}

// The steering sets the angle of a held slide: into the slide opens it, against it closes it,
// and the slide holds either way.
TEST_P(DriftHoldTest, SteeringIntoTheSlideOpensItsAngleAndCounterSteerClosesIt) {
    Drive(GetParam());
    FlickIntoTheCircle();
    ASSERT_EQ(Car()->_raceType, TypeOfRace::Drift);
    std::vector<TypeOfRace> changes;
    Car()->SubscribeOnTypeChanged(nullptr, [&](TypeOfRace type) { changes.push_back(type); });
    // The slide is to the left: steering left is into it.
    auto heldAngle = [&](float steer) {
        Hold(0.7f, steer);
        Seconds(1.5f);
        float sum = 0.0f;
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            sum += std::abs(SlideDegrees());
        }
        return sum / 30.0f;
    };
    const float into = heldAngle(-0.8f);
    const float counter = heldAngle(0.8f);
    EXPECT_GT(into, counter + 8.0f) << "into " << into << " degrees, against " << counter;
    EXPECT_TRUE(changes.empty()) << "the slide let go on the way from one angle to the other";
}

// A handbrake turn and then the brake: one slide, one return to grip, no wobble back into a
// slide (each wobble would end the drift's pay and start its wait again).
TEST_P(DriftHoldTest, BrakingOutOfAHandbrakeTurnRegripsOnce) {
    Drive(GetParam());
    std::vector<TypeOfRace> changes;
    Car()->SubscribeOnTypeChanged(nullptr, [&](TypeOfRace type) { changes.push_back(type); });
    Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f);
    Hold(0.3f);
    Seconds(0.5f);
    Hold(0.3f, 1.0f, 0.0f, 1.0f);
    Frames(30);
    Hold(0.0f, 0.0f, 1.0f);
    float widestSlide = 0.0f;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        // A standing car has no direction of travel to measure against.
        if (Car()->SpeedKmh() > 5.0f) widestSlide = std::max(widestSlide, std::abs(SlideDegrees()));
    }
    EXPECT_LT(Car()->SpeedKmh(), 1.0f);
    EXPECT_EQ(changes, (std::vector<TypeOfRace>{TypeOfRace::Drift, TypeOfRace::Drive}));
    EXPECT_LT(widestSlide, 90.0f) << "spun under the brake";
}

// How a slide starts in a fast corner: a dab of the brake in a hard turn breaks the rear loose
// like the handbrake does, and the throttle then holds it; the wheel turned hard on the throttle
// alone stays a corner (a keyboard's full lock at every fast bend must not spin the car out).
TEST_P(DriftHoldTest, ADabOfTheBrakeInAHardTurnStartsASlideAndSteeringAloneDoesNot) {
    Drive(GetParam());
    std::vector<TypeOfRace> changes;
    Car()->SubscribeOnTypeChanged(nullptr, [&](TypeOfRace type) { changes.push_back(type); });
    Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), 70.0f);
    Hold(1.0f, 1.0f);
    Seconds(1.5f);
    EXPECT_TRUE(changes.empty()) << "full lock on the throttle slid";

    Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f);
    Hold(0.0f, 1.0f, 1.0f);
    Seconds(0.3f);
    float drifting = 0.0f;
    float longest = 0.0f;
    float widestSlide = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {
        Hold(0.7f, -0.3f);
        Frames(1);
        const bool sliding = RearRightSlip() > 0.25f && Car()->_raceType == TypeOfRace::Drift;
        drifting = sliding ? drifting + kStep : 0.0f;
        longest = std::max(longest, drifting);
        widestSlide = std::max(widestSlide, std::abs(SlideDegrees()));
    }
    EXPECT_GE(longest, 2.5f) << "the dab did not start a slide the throttle could hold";
    EXPECT_LT(widestSlide, 90.0f);
}

// A town corner taken at full lock: at these speeds the lock is wide, so the middle of the car
// moves well across its nose even with every tyre gripping. That is a turn, not a slide, and the
// car goes round the way it is steered, however long the wheel is held.
struct FullLockCase {
    const char* name;
    float kmh;
    float steer;
    float throttle;
};

void PrintTo(const FullLockCase& c, std::ostream* os) {
    *os << c.name;
}

class FullLockTest : public SlideFixture,
                     public ::testing::WithParamInterface<std::tuple<int, FullLockCase>> {
  protected:
    int CarIndex() const { return std::get<0>(GetParam()); }
    const FullLockCase& Case() const { return std::get<1>(GetParam()); }
};

TEST_P(FullLockTest, TurnsTheWayItIsSteered) {
    Drive(CarIndex());
    const FullLockCase& c = Case();
    std::vector<TypeOfRace> changes;
    Car()->SubscribeOnTypeChanged(nullptr, [&](TypeOfRace type) { changes.push_back(type); });
    Car()->Teleport({0, 0, 0}, glm::quat(1, 0, 0, 0), c.kmh);
    Hold(c.throttle, c.steer);
    float against = 0.0f;  // the fastest the nose turned the other way, rad/s
    float turned = 0.0f;   // the heading's change the way it is steered, rad
    for (int frame = 0; frame < 150; ++frame) {
        Frames(1);
        const float rate = YawRate() * (c.steer > 0.0f ? 1.0f : -1.0f);
        against = std::max(against, -rate);
        turned += rate * kStep;
    }
    EXPECT_LT(against, 0.1f) << "rad/s: the nose swung against the steering";
    EXPECT_GT(glm::degrees(turned), 90.0f) << "did not go round";
    EXPECT_TRUE(changes.empty() || changes.front() != TypeOfRace::Drift)
        << "a gripping turn was taken for a drift";
}

INSTANTIATE_TEST_SUITE_P(
    EveryCar, FullLockTest,
    ::testing::Combine(::testing::Values(0, 1, 2, 3),
                       ::testing::Values(FullLockCase{"Right30", 30.0f, 1.0f, 0.4f},
                                         FullLockCase{"Left30", 30.0f, -1.0f, 0.4f},
                                         FullLockCase{"Right40FullThrottle", 40.0f, 1.0f, 1.0f},
                                         FullLockCase{"Left35", 35.0f, -1.0f, 0.6f})),
    [](const auto& info) {
        return "Car" + std::to_string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(EveryCar, DriftHoldTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Car" + std::to_string(info.param); });

}  // namespace
}  // namespace cardrive::testing
