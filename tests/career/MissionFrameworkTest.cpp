// A mission's life under its root: start, the one outcome, the best star count, the reward.
#include <glm/gtc/quaternion.hpp>

#include "career/CareerFixture.h"
#include "career/CollisionProps.h"
#include "career/ParkingTimer.h"
#include "career/StarScore.h"
#include "career/Timer.h"
#include "shell/MoneyService.h"

namespace cardrive::testing {
namespace {

// Each test gets a booted world with one car and no mission, so a test starts its mission itself
// through StartMission, or builds one and calls Initilize when it needs a state set up first.
class MissionFrameworkTest : public CareerFixture {
  protected:
    void SetUp() override {
        Boot();
        car = MakeCar();
    }
    // Looked up anew on each call and compared as a difference, so the tests do not depend on the
    // balance a fresh store begins with.
    int Money() const { return world->FindObjectOfType<MoneyService>()->Balance(); }
    // Runs the mission's clock to at least `seconds`.
    void ClockTo(ParkignMission* mission, float seconds) {
        Timer* clock = In<Timer>(mission, "Clock");
        // The time allowed grows with the target: for 2 clock seconds it is 2 * 3 + 1 = 7, and a
        // target of 0 is met by any reading. A failed ASSERT here returns from this helper only,
        // not from the test that called it.
        ASSERT_TRUE(RunUntil([&] { return clock->currentTime() >= seconds; }, seconds * 3 + 1));
    }
    // Drives into the bay and waits for the win panel.
    bool Park(ParkignMission* mission) {
        // The entry is reported by calling the handler, without driving or physics. The bay
        // ignores a car while it is switched off, so the mission must have started before this
        // call.
        In<ParkingPlace>(mission, "Bay")->OnBodyEntered(car->gameObject());
        return RunUntil([&] { return LiveRoot("WinPanel") != nullptr; });
    }

    platform::VehicleController* car = nullptr;
};

TEST_F(MissionFrameworkTest, StartingPlacesTheCarAtTheSpawnPointAndSwitchesEveryServiceOn) {
    // Moved well away from the spawn point, so the position checks below can pass only if the
    // start itself placed the car.
    car->transform().SetPosition({-3, 1, -3});
    ParkignMission* mission = StartMission(car);
    ASSERT_TRUE(mission);
    EXPECT_TRUE(GameBehavior::IsInMission);
    const glm::vec3 p = car->transform().Position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.z, 10, 1e-5);
    // A quarter turn about the vertical axis carries the forward direction +Z onto +X, so x comes
    // close to 1.
    const glm::vec3 forward = car->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-4) << "turned 90 degrees, as the spawn point";
    EXPECT_TRUE(In<ParkingPlace>(mission, "Bay")->IsEnabled);
    EXPECT_TRUE(In<ParkingTimer>(mission, "Countdown")->IsEnabled);
    EXPECT_TRUE(In<CollisionProps>(mission, "Cone")->IsEnabled);
    // The wall belongs to the mission's objects like the cone does, which shows that switching on
    // follows the service list and not the object tree.
    EXPECT_FALSE(In<CollisionProps>(mission, "Wall")->IsEnabled) << "not in the service list";
    // A clock tick of 0.02 s is longer than one frame of 1/60 s, so a single frame would not be
    // enough to see the clock move.
    Frames(5);
    EXPECT_GT(In<Timer>(mission, "Clock")->currentTime(), 0.0f);
}

TEST_F(MissionFrameworkTest, AWinSwitchesOffStoresTheStarsPaysAndRemovesTheMission) {
    ParkignMission* mission = StartMission(car);
    const int before = Money();
    ASSERT_TRUE(Park(mission));
    EXPECT_FALSE(GameBehavior::IsInMission);
    // Parking takes about one clock second, which is under the three-star limit of 2. The default
    // of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs->GetInt("CarierMissionResult00", -1), 3);
    EXPECT_EQ(Money(), before + 150);
    EXPECT_EQ(prefs->GetInt("Car2", 0), 3);
    EXPECT_EQ(CountRoots("Mission"), 0);
    EXPECT_TRUE(ActiveAt("WinPanel/Star3"));
    EXPECT_EQ(TextAt("WinPanel/Reward"), "+150  and  a new car");
    // Removal may take until the end of a frame, so the panel is counted again after two more
    // frames. A panel parented to the mission would have gone with it.
    Frames(2);
    EXPECT_EQ(CountRoots("WinPanel"), 1) << "the panel is not part of the mission";
}

// One win with a result already in the store. `earned` is what this attempt shows on the panel and
// `kept` is what the store holds afterwards; they differ when the older result is better.
struct BestCase {
    const char* name;
    int stored;  // -1: absent
    // The moment of entering the bay, not of winning. Entering at 2.0 finishes at about 3, between
    // the limits 2 and 4, and so earns two stars.
    float clockBeforeParking;
    int earned;
    int kept;
};

class BestStarsTest : public MissionFrameworkTest,
                      public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestStarsTest, OnlyABetterCountIsStored) {
    const BestCase& c = GetParam();
    // For -1 the key is left absent, which is a different case from a stored 0: the first win has
    // nothing to be compared with.
    if (c.stored >= 0) prefs->SetInt("CarierMissionResult00", c.stored);
    ParkignMission* mission = StartMission(car);
    ClockTo(mission, c.clockBeforeParking);
    ASSERT_TRUE(Park(mission));
    EXPECT_EQ(prefs->GetInt("CarierMissionResult00", -1), c.kept);
    EXPECT_TRUE(ActiveAt("WinPanel/Star1"));
    EXPECT_EQ(ActiveAt("WinPanel/Star2"), c.earned >= 2);
    EXPECT_EQ(ActiveAt("WinPanel/Star3"), c.earned >= 3);
}

// Limits of 2 and 4 clock seconds; parking takes one more.
INSTANTIATE_TEST_SUITE_P(Results, BestStarsTest,
                         ::testing::Values(BestCase{"TwoAfterStoredThreeKeepsThree", 3, 2.0f, 2, 3},
                                           BestCase{"ThreeAfterStoredTwoStoresThree", 2, 0.0f, 3,
                                                    3},
                                           BestCase{"FirstWinWithOneStoresOne", -1, 4.0f, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionFrameworkTest, AMissionWhoseConditionsHoldAtTheStartIsWonAtOnceWithNoStarStored) {
    ParkignMission* mission = CreateMission();
    // Set before Initilize, so the win condition already holds when the mission first checks it.
    In<ParkingTimer>(mission, "Countdown")->SetIsCompleted(true);
    const int before = Money();
    mission->Initilize(
        car, world->FindObjectOfType<RewardHandler>(), [] {}, "CarierMissionResult00");
    // No frame has run since Initilize, so the win was found and handled inside that call.
    EXPECT_NE(LiveRoot("WinPanel"), nullptr) << "won in the checker's first pass";
    EXPECT_FALSE(GameBehavior::IsInMission);
    // The reward does not depend on the stars: an attempt that earned none is paid in full.
    EXPECT_EQ(Money(), before + 150);
    // Before the clock's first tick: no star, nothing stored, restart still offered.
    EXPECT_FALSE(prefs->HasKey("CarierMissionResult00"));
    EXPECT_FALSE(ActiveAt("WinPanel/Star1"));
    EXPECT_TRUE(ActiveAt("WinPanel/Restart"));
}

TEST_F(MissionFrameworkTest, WinningAgainPaysAgain) {
    const int before = Money();
    ASSERT_TRUE(Park(StartMission(car)));
    // The panel outlives its mission. If it were left standing, the next Park would find it at
    // once and report a win that had not happened yet.
    world->Destroy(LiveRoot("WinPanel"));
    Frames(1);
    ASSERT_TRUE(Park(StartMission(car)));
    // Two wins at 150 each. The second is paid although its three stars do not improve the stored
    // result.
    EXPECT_EQ(Money(), before + 300);
}

TEST_F(MissionFrameworkTest, WithTwoWinListenersBothMustBeCompleted) {
    CreateMission();  // the template is prepared
    WriteAsset("templates/two.json",
               MissionTemplate(R"("#parking:ParkingTimer", "#parking2:ParkingTimer")"));
    auto prepared = content->PrepareFile("templates/two.json");
    ASSERT_TRUE(prepared.templ) << prepared.error;
    auto* mission = platform::Instantiate(*world, *prepared.templ)->GetComponent<ParkignMission>();
    // A null reward handler is accepted: the win further down still brings up its panel.
    mission->Initilize(
        car, nullptr, [] {}, "two");
    In<ParkingTimer>(mission, "Countdown")->SetIsCompleted(true);
    // Half a second with one of the two countdowns completed, far longer than a win needs to be
    // noticed.
    Frames(30);
    EXPECT_EQ(LiveRoot("WinPanel"), nullptr);
    In<ParkingTimer>(mission, "Countdown2")->SetIsCompleted(true);
    Frames(3);
    EXPECT_NE(LiveRoot("WinPanel"), nullptr);
}

TEST_F(MissionFrameworkTest, ALossEndsTheMissionForGoodButLeavesItStanding) {
    ParkignMission* mission = StartMission(car);
    const int before = Money();
    In<CollisionProps>(mission, "Cone")->OnTouched(car->gameObject());
    // A loss arrives as an event and is handled inside OnTouched, so no frame is needed here. A
    // win is found by checking the listeners, which is why the winning tests run frames.
    EXPECT_FALSE(GameBehavior::IsInMission);
    EXPECT_EQ(CountRoots("LosePanel"), 1);
    EXPECT_EQ(TextAt("LosePanel/Reason"), "You touched the cone");

    // Nothing after the loss counts: another touch, a completed countdown.
    In<CollisionProps>(mission, "Cone")->OnTouched(car->gameObject());
    // This would satisfy the win condition if the mission were still being checked after its loss.
    In<ParkingTimer>(mission, "Countdown")->SetIsCompleted(true);
    Frames(30);
    EXPECT_EQ(CountRoots("LosePanel"), 1);
    EXPECT_EQ(LiveRoot("WinPanel"), nullptr);
    // Unlike a won mission, a lost one stays in the world until a restart replaces it.
    EXPECT_EQ(CountRoots("Mission"), 1);
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(prefs->HasKey("CarierMissionResult00"));
}

TEST_F(MissionFrameworkTest, ACityMissionKeepsItsBestUnderTheEmptyKey) {
    ASSERT_TRUE(Park(StartMission(car, "")));
    EXPECT_TRUE(prefs->HasKey(""));
    EXPECT_EQ(prefs->GetInt("", 0), 3);
}

TEST_F(MissionFrameworkTest, AMissionWithoutAWinListenerIsNeverWon) {
    // No service in this list can report a win. A plain "all are completed" test over an empty set
    // is true, so this case would be won at the start if it were not treated apart.
    WriteAsset("templates/none.json",
               MissionTemplate(R"("#cone:CollisionProps", "#clock:Timer", "#stars:StarScore")"));
    auto prepared = content->PrepareFile("templates/none.json");
    ASSERT_TRUE(prepared.templ) << prepared.error;
    auto* mission = platform::Instantiate(*world, *prepared.templ)->GetComponent<ParkignMission>();
    mission->Initilize(
        car, nullptr, [] {}, "none");
    Frames(30);
    EXPECT_EQ(LiveRoot("WinPanel"), nullptr);
    EXPECT_TRUE(GameBehavior::IsInMission) << "it runs, and can still be lost";
    In<CollisionProps>(mission, "Cone")->OnTouched(car->gameObject());
    EXPECT_EQ(CountRoots("LosePanel"), 1);
}

TEST_F(MissionFrameworkTest, SwitchingOffSkipsServicesThatAreGone) {
    ParkignMission* mission = StartMission(car);
    // Immediate removal, so the cone is already gone when the win goes through the list of
    // services to switch them off.
    world->DestroyImmediate(mission->gameObject().FindChild("Cone"));
    ASSERT_TRUE(Park(mission));
    EXPECT_EQ(prefs->GetInt("CarierMissionResult00", -1), 3);
}

TEST_F(MissionFrameworkTest, AServiceThatIsBothListenersIsWatchedForBoth) {
    WriteAsset("templates/both.json", MissionTemplate(R"("#both:BothWays")"));
    auto prepared = content->PrepareFile("templates/both.json");
    ASSERT_TRUE(prepared.templ) << prepared.error;
    auto make = [&] {
        auto* m = platform::Instantiate(*world, *prepared.templ)->GetComponent<ParkignMission>();
        m->Initilize(
            car, nullptr, [] {}, "both");
        return m;
    };
    // The counters are static and shared by all instances, so they are cleared here and then run
    // on over both missions: the final 2 is one switch-off for each.
    BothWays::enabled = BothWays::disabled = 0;
    ParkignMission* won = make();
    // Being both a win and a lose listener must not get the service switched on twice.
    EXPECT_EQ(BothWays::enabled, 1);
    // Only a flag is set and nothing is signalled, so the win depends on the mission looking at
    // the flag in a later frame.
    In<BothWays>(won, "Both")->completed = true;
    Frames(2);
    EXPECT_NE(LiveRoot("WinPanel"), nullptr);
    EXPECT_EQ(BothWays::disabled, 1);

    ParkignMission* lost = make();
    In<BothWays>(lost, "Both")->lose.Invoke();
    EXPECT_EQ(CountRoots("LosePanel"), 1);
    EXPECT_EQ(BothWays::disabled, 2);
}

}  // namespace
}  // namespace cardrive::testing
