// The working parts of a mission on their own: the bay and its countdown, the obstacle, the
// clock and the stars.
#include <cmath>

#include "career/CareerFixture.h"
#include "career/CollisionProps.h"
#include "career/ParkingTimer.h"
#include "career/StarScore.h"
#include "career/Timer.h"
#include "platform/ui/Image.h"

namespace cardrive::testing {
namespace {

// The mission is created but never initialized, so nothing watches for a win or a loss, and each
// service can be switched and driven by hand.
class MissionServicesTest : public CareerFixture {
  protected:
    void SetUp() override {
        Boot();
        car = MakeCar();
        mission = CreateMission();
        ASSERT_TRUE(mission);
        place = In<ParkingPlace>(mission, "Bay");
        timer = In<ParkingTimer>(mission, "Countdown");
        cone = In<CollisionProps>(mission, "Cone");
        clock = In<Timer>(mission, "Clock");
        stars = In<StarScore>(mission, "Stars");
        // A failed ASSERT in SetUp keeps the test body from running, so the tests use these
        // pointers without checking them again.
        ASSERT_TRUE(place && timer && cone && clock && stars);
    }
    // Does by hand what the mission does with its service list at the start. The wall is left out,
    // as it is there.
    void SwitchOn() {
        for (AbstractMissionService* s :
             std::initializer_list<AbstractMissionService*>{place, timer, cone, clock, stars})
            s->EnableService();
    }
    // Frames until the countdown completes, or false after `seconds`.
    bool UntilParked(double seconds = 3.0) {
        // The default limit of 3 s is ample for a countdown of one second.
        return RunUntil([&] { return timer->IsCompleted(); }, seconds);
    }

    platform::VehicleController* car = nullptr;
    ParkignMission* mission = nullptr;
    ParkingPlace* place = nullptr;
    ParkingTimer* timer = nullptr;
    CollisionProps* cone = nullptr;
    Timer* clock = nullptr;
    StarScore* stars = nullptr;
};

TEST_F(MissionServicesTest, StayingInTheBayCompletesTheCountdownWhichCountsWholeSecondsUp) {
    SwitchOn();
    place->OnBodyEntered(car->gameObject());
    // The countdown's object is visible only while a car is being timed; entering the bay shows it
    // and leaving hides it.
    EXPECT_TRUE(timer->gameObject().activeSelf());
    EXPECT_EQ(TextAt("Mission/Countdown"), "1");  // 1 s to go shows 1, never 0
    ASSERT_TRUE(UntilParked());
    EXPECT_EQ(TextAt("Mission/Countdown"), "1");
    // Leaving after completion keeps it.
    place->OnBodyLeft(car->gameObject());
    EXPECT_TRUE(timer->IsCompleted());
    EXPECT_FALSE(timer->gameObject().activeSelf());
}

TEST_F(MissionServicesTest, LeavingEarlyHidesTheCountdownAndANewEntryCountsTheWholeTimeAgain) {
    SwitchOn();
    place->OnBodyEntered(car->gameObject());
    Frames(45);  // three quarters of the second it takes
    place->OnBodyLeft(car->gameObject());
    EXPECT_FALSE(timer->gameObject().activeSelf());
    // Two seconds is twice the countdown, so one that was merely hidden and still running would
    // complete here.
    Frames(120);
    EXPECT_FALSE(timer->IsCompleted());

    place->OnBodyEntered(car->gameObject());
    // Again 0.75 s. Had the first stay been kept, the two together would make 1.5 s and the
    // countdown would be over by now.
    Frames(45);
    EXPECT_FALSE(timer->IsCompleted()) << "the second entry started from zero";
    EXPECT_TRUE(UntilParked());
}

TEST_F(MissionServicesTest, OnlyThePlayersCarCountsAndOnlyWhileSwitchedOn) {
    platform::GameObject* stranger = MakeStranger();
    // The subscription lasts for the whole test, so it covers the touches made before, during and
    // after the time the services are on.
    cone->Lose().Subscribe([&] { ADD_FAILURE() << "lost to a touch that must not count"; });

    // Before the mission starts.
    place->OnBodyEntered(car->gameObject());
    cone->OnTouched(car->gameObject());
    EXPECT_FALSE(timer->gameObject().activeSelf());

    SwitchOn();
    place->OnBodyEntered(*stranger);
    cone->OnTouched(*stranger);
    EXPECT_FALSE(timer->gameObject().activeSelf());

    // After the outcome.
    place->DisableService();
    cone->DisableService();
    place->OnBodyEntered(car->gameObject());
    cone->OnTouched(car->gameObject());
    EXPECT_FALSE(timer->gameObject().activeSelf());
    // Long enough for a countdown that had started unseen to run out.
    Frames(120);
    EXPECT_FALSE(timer->IsCompleted());
}

TEST_F(MissionServicesTest, ACountdownStartedWhileTheTimerIsOffCompletesNothing) {
    // Bay and timer each have their own switch. The bay accepts the car here, and the timer must
    // refuse by itself to count.
    place->EnableService();  // the timer stays off
    place->OnBodyEntered(car->gameObject());
    Frames(120);
    EXPECT_FALSE(timer->IsCompleted());
}

TEST_F(MissionServicesTest, TouchingTheObstacleLosesOnce) {
    SwitchOn();
    int losses = 0;
    cone->Lose().Subscribe([&] { ++losses; });
    cone->OnTouched(car->gameObject());
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(cone->WhatWasTouched(), "the cone");
    // The cone has its own wording for the loss text, while the wall answers with the name of its
    // object.
    EXPECT_EQ(In<CollisionProps>(mission, "Wall")->WhatWasTouched(), "Wall");
}

TEST_F(MissionServicesTest, TheClockStartsAtZeroAndCountsTheTimePlayedInWholeTicks) {
    EXPECT_EQ(stars->currentStarsCount(), 0) << "no star before the first tick";
    SwitchOn();
    // The plain "0" stands until a tick writes the time in its minutes and seconds form.
    EXPECT_EQ(TextAt("Mission/Clock"), "0");
    Frames(45);
    // 0.75 s of 1/60 s frames: the 0.02 s ticks that have passed, though a tick is shorter than
    // a frame (the clock wakes at the frame after a tick ends, so it may read one tick behind).
    EXPECT_NEAR(clock->currentTime(), 0.75f, 0.02f + 1.0f / 60.0f);
    // 45 frames are 0.75 s and hold 37 whole ticks of 0.02 s, that is 0.74. Dividing by the tick
    // length must therefore give a whole number, up to the rounding error of adding floats.
    const float stopped = clock->currentTime();
    EXPECT_NEAR(stopped / 0.02f, std::round(stopped / 0.02f), 1e-3) << "whole ticks";
    EXPECT_EQ(TextAt("Mission/Clock"), "00:00");
    EXPECT_EQ(stars->currentStarsCount(), 3);
    clock->DisableService();
    Frames(30);
    EXPECT_EQ(clock->currentTime(), stopped) << "switched off, the clock stands";
}

TEST_F(MissionServicesTest, PauseFreezesTheClockTheCountdownAndTheStarDrain) {
    SwitchOn();
    place->OnBodyEntered(car->gameObject());
    Frames(20);
    const float clockAt = clock->currentTime();
    const float fill = In<platform::Image>(mission, "Stars/Third")->fillAmount();
    world->time().timeScale = 0.0f;
    // Five seconds' worth of frames, five times the countdown, but at a time scale of 0 no game
    // time passes. The readings are compared exactly because nothing may have been added to them.
    Frames(300);
    EXPECT_EQ(clock->currentTime(), clockAt);
    EXPECT_EQ(In<platform::Image>(mission, "Stars/Third")->fillAmount(), fill);
    EXPECT_FALSE(timer->IsCompleted());
    world->time().timeScale = 1.0f;
    // The car was never reported as leaving, so the countdown finishes once time runs again,
    // without a new entry.
    EXPECT_TRUE(UntilParked());
    EXPECT_GT(clock->currentTime(), clockAt);
}

// A clock reading with the stars and the fill of the two draining star images expected for it. A
// fill of -1 means that this band leaves the image alone, so it stays full.
struct StarCase {
    const char* name;
    float seconds;
    int stars;
    float thirdFill;   // -1: unchanged from its start value 1
    float secondFill;  // -1: unchanged
};

class StarBandTest : public MissionServicesTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarBandTest, LimitsAreStrictAndEachBandDrainsItsOwnStar) {
    const StarCase& c = GetParam();
    stars->_timeToStarConverter = TimeToStar{30, 60};
    // Called directly with the clock off, so each case is a single reading on fresh images and
    // nothing carries over from an earlier band.
    stars->CheckTime(c.seconds);
    EXPECT_EQ(stars->currentStarsCount(), c.stars);
    const float third = In<platform::Image>(mission, "Stars/Third")->fillAmount();
    const float second = In<platform::Image>(mission, "Stars/Second")->fillAmount();
    EXPECT_NEAR(third, c.thirdFill < 0 ? 1.0f : c.thirdFill, 1e-4);
    EXPECT_NEAR(second, c.secondFill < 0 ? 1.0f : c.secondFill, 1e-4);
}

// With limits 30 and 60, the second star drains across the 30 s between them: at 45 it is 1 - (45
// - 30) / 30 = 0.5. A reading equal to a limit already belongs to the lower band, so exactly 30
// gives two stars with the second still full.
INSTANTIATE_TEST_SUITE_P(
    Limits30And60, StarBandTest,
    ::testing::Values(StarCase{"Start", 0.02f, 3, 1.0f - 0.02f / 30, -1},
                      StarCase{"JustUnderThree", 29.98f, 3, 1.0f - 29.98f / 30, -1},
                      StarCase{"AtThree", 30.0f, 2, -1, 1.0f},
                      StarCase{"Between", 45.0f, 2, -1, 0.5f}, StarCase{"AtTwo", 60.0f, 1, -1, -1},
                      StarCase{"Late", 500.0f, 1, -1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MissionClockText, WholeMinutesAndSecondsNeverSixty) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, so 59.99 stays at 00:59. Minutes are not carried into
    // hours: 3600 s reads 60:00, and 6000 s needs a third digit.
    const Case cases[] = {{0.0f, "00:00"},   {0.02f, "00:00"},  {59.99f, "00:59"},
                          {60.0f, "01:00"},  {75.3f, "01:15"},  {599.0f, "09:59"},
                          {3600.f, "60:00"}, {6000.f, "100:00"}};
    for (const Case& c : cases) EXPECT_EQ(Timer::FormatClock(c.seconds), c.text) << c.seconds;
}

TEST_F(MissionServicesTest, AClockWithNoStarScoreBoundKeepsCounting) {
    clock->EnableService();  // the star score is not switched on, so nothing listens
    Frames(10);
    EXPECT_GT(clock->currentTime(), 0.0f);
}

}  // namespace
}  // namespace cardrive::testing
