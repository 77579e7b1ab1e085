// The on-screen pedals and steering: where a finger lands decides what the car is asked, every
// finger at once, and the pads stay on screen and apart at every window size.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/OnScreenControls.h"

namespace cardrive::platform {
namespace {

using Pad = OnScreenControls::Pad;

// Only meaningful after Layout, which places the pads for a given screen size.
glm::vec2 Centre(const OnScreenControls& c, Pad p) {
    return (c.pad(p).min + c.pad(p).max) * 0.5f;
}

// One row of the table: the pads held down together and the controls they should add up to. The
// four numbers are throttle, brake, steer and handbrake, with steer at -1 for full left and 1 for
// full right.
struct PressCase {
    const char* name;
    std::vector<Pad> pressed;
    VehicleInputs expected;
};

class OnScreenPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(OnScreenPressTest, FingersOnThePadsAskTheCar) {
    OnScreenControls controls;
    controls.Layout(1280.0f, 720.0f);
    std::vector<glm::vec2> points;
    // Each held pad gets one finger at its centre, and a single Read takes them together, as it
    // must for gas and steering to work at once.
    for (Pad p : GetParam().pressed) points.push_back(Centre(controls, p));
    EXPECT_EQ(controls.Read(points), GetParam().expected);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// In BothWaysCancel the steering sums to -1 + 1 = 0 rather than one side winning.
INSTANTIATE_TEST_SUITE_P(
    Pads, OnScreenPressTest,
    ::testing::Values(
        PressCase{"Nothing", {}, {}}, PressCase{"Gas", {OnScreenControls::Gas}, {1, 0, 0, 0}},
        PressCase{"Brake", {OnScreenControls::Brake}, {0, 1, 0, 0}},
        PressCase{"Handbrake", {OnScreenControls::Handbrake}, {0, 0, 0, 1}},
        PressCase{"Left", {OnScreenControls::SteerLeft}, {0, 0, -1, 0}},
        PressCase{
            "GasAndRight", {OnScreenControls::Gas, OnScreenControls::SteerRight}, {1, 0, 1, 0}},
        PressCase{"BothWaysCancel",
                  {OnScreenControls::SteerLeft, OnScreenControls::SteerRight},
                  {0, 0, 0, 0}},
        PressCase{"HandbrakeTurn",
                  {OnScreenControls::Gas, OnScreenControls::Handbrake, OnScreenControls::SteerLeft},
                  {1, 0, -1, 1}}),
    [](const auto& info) { return info.param.name; });

TEST(OnScreenControlsTest, APressBetweenThePadsAsksNothingAndIsNotCovered) {
    OnScreenControls controls;
    controls.Layout(1280.0f, 720.0f);
    const glm::vec2 middle(640.0f, 360.0f);
    // Halfway between the two pad centres, which falls in the gap between brake and gas.
    const glm::vec2 between =
        (Centre(controls, OnScreenControls::Brake) + Centre(controls, OnScreenControls::Gas)) *
        0.5f;
    for (glm::vec2 p : {middle, glm::vec2(between.x, controls.pad(OnScreenControls::Gas).min.y)}) {
        EXPECT_FALSE(controls.Covers(p));
        EXPECT_EQ(controls.Read(std::vector<glm::vec2>{p}), VehicleInputs{});
    }
    // Shows that Covers can also say yes; without it, a Covers that refuses every point would
    // pass.
    EXPECT_TRUE(controls.Covers(Centre(controls, OnScreenControls::Gas)));
}

class OnScreenLayoutTest : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(OnScreenLayoutTest, PadsStayOnScreenAndApart) {
    const glm::vec2 screen = GetParam();
    OnScreenControls controls;
    controls.Layout(screen.x, screen.y);
    for (int i = 0; i < OnScreenControls::kPadCount; ++i) {
        const auto& a = controls.pad(static_cast<Pad>(i));
        EXPECT_GE(a.min.x, 0.0f);
        EXPECT_GE(a.min.y, 0.0f);
        EXPECT_LE(a.max.x, screen.x);
        EXPECT_LE(a.max.y, screen.y);
        EXPECT_GT(a.max.x - a.min.x, 40.0f) << "too small for a thumb";
        // Starting at i + 1 compares each pair once and keeps a pad from being tested against
        // itself.
        for (int j = i + 1; j < OnScreenControls::kPadCount; ++j) {
            const auto& b = controls.pad(static_cast<Pad>(j));
            // Two rectangles overlap only if their ranges cross on both axes. The comparisons are
            // strict, so pads that share an edge pass: with x from 0 to 100 and from 100 to 200,
            // 100 < 100 is false.
            const bool overlap =
                a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
            EXPECT_FALSE(overlap) << OnScreenControls::Label(static_cast<Pad>(i)) << " and "
                                  << OnScreenControls::Label(static_cast<Pad>(j));
        }
    }
}

// Three sizes of one wide shape and a tall one. At 640 by 360 there is the least room to keep pads
// both apart and over 40 units wide.
INSTANTIATE_TEST_SUITE_P(Screens, OnScreenLayoutTest,
                         ::testing::Values(glm::vec2(1280, 720), glm::vec2(640, 360),
                                           glm::vec2(3840, 2160), glm::vec2(1080, 1920)));

}  // namespace
}  // namespace cardrive::platform
