// A car never falls forever: in each driving scene the walls round the drivable area stop it at
// speed, and a car that still leaves the world (over the edge, or through the ground) is back on
// the ground at rest within a few seconds, inside the area, with its camera behind it. In a
// mission it comes back to where the attempt started, facing the way the attempt starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "career/ParkignMission.h"
#include "garage/CarSpawner.h"
#include "garage/SpawnPoint.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/FallRecovery.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {
namespace {

using namespace platform;

struct SceneCase {
    const char* scene;
    float half;      // the drivable area reaches this far from the middle, in x and z
    glm::vec2 open;  // x, z of open ground inside (no building, prop or ramp above it)
    float runFrom;   // the runs at the wall start this far out, with open ground up to the wall
};
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.scene;
}

// A driving scene of the game, with its car on the ground and, in the career scene, its first
// mission running (the sweep before it skipped).
class DrivingSceneFixture : public EngineFixture {
  protected:
    DrivingSceneFixture() : EngineFixture("cardrive-fall-") {}

    void Enter(const std::string& scene) {
        GameEngine::Options options = EngineOptions();
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        ASSERT_NO_FATAL_FAILURE(StartEngine(options, ""));
        ASSERT_TRUE(scenes->LoadSceneNow(scene));
        ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; })) << "no car came";
        // The career's mission places the car at its start once it has loaded: after that.
        if (scene == "Carier") {
            ASSERT_TRUE(RunUntil([&] {
                GameObject* mission = Find("Carier0_0");
                return mission && mission->ActiveInHierarchy();
            }));
            Frames(2);
            if (GameObject* skip = Find("Canvas/SkipButton"); skip && skip->ActiveInHierarchy())
                skip->GetComponent<Button>()->Press();
        }
        Frames(30);
        recovery = world->FindObjectOfType<FallRecovery>();
        ASSERT_NE(recovery, nullptr) << scene << " has no safety net";
    }

    VehicleController* Car() const {
        auto* spawner = world->FindObjectOfType<CarSpawner>();
        return spawner ? spawner->currentCar() : nullptr;
    }
    void Place(glm::vec3 at, float yawDegrees, float kmh) {
        Car()->Teleport(at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)), kmh);
    }
    // Frames until the car stands on the ground at rest; false after `seconds`.
    bool BackOnTheGround(float seconds) {
        return RunUntil(
            [&] {
                VehicleController* car = Car();
                const glm::vec3 p = car->transform().Position();
                return car->IsGrounded() && car->SpeedKmh() < 3.0f && p.y > -1.0f && p.y < 2.0f;
            },
            seconds);
    }
    // Inside an area reaching `half` from the middle, the camera behind the car.
    void ExpectInsideAndFollowed(float half) {
        const glm::vec3 p = Car()->transform().Position();
        EXPECT_LT(std::abs(p.x), half) << "x " << p.x;
        EXPECT_LT(std::abs(p.z), half + 10.0f) << "z " << p.z;
        std::vector<FollowCamera*> cameras;
        world->FindObjectsOfType(cameras);
        for (FollowCamera* camera : cameras) {
            if (camera->target() != Car()) continue;
            EXPECT_LT(glm::distance(camera->transform().Position(), p), 20.0f)
                << "the camera was left where the car fell";
        }
    }

    FallRecovery* recovery = nullptr;
};

// Out of a mission: the nearest point inside the area. The career scene always runs one, so
// there it is ended first, as a lost attempt ends it.
class FallRecoveryTest : public DrivingSceneFixture,
                         public ::testing::WithParamInterface<SceneCase> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Enter(GetParam().scene));
        if (auto* mission = world->FindObjectOfType<ParkignMission>()) mission->DisableMission();
    }
};

TEST_P(FallRecoveryTest, ACarDrivenOffTheEdgeAtSpeedComesBackAtRest) {
    Place({GetParam().half + 30.0f, 0.5f, 0.0f}, 90.0f, 100.0f);  // over nothing, flying out
    ASSERT_TRUE(BackOnTheGround(6.0f)) << "still falling at y " << Car()->transform().Position().y;
    EXPECT_EQ(recovery->recoveries(), 1);
    ExpectInsideAndFollowed(GetParam().half);
    // Facing back in: driving on does not take it over the same edge at once.
    EXPECT_LT(Car()->transform().Forward().x, -0.5f);
}

TEST_P(FallRecoveryTest, ACarBelowTheGroundComesBackOnIt) {
    Place({GetParam().open.x, -30.0f, GetParam().open.y}, 0.0f, 0.0f);
    ASSERT_TRUE(BackOnTheGround(3.0f)) << "still at y " << Car()->transform().Position().y;
    EXPECT_EQ(recovery->recoveries(), 1);
    ExpectInsideAndFollowed(GetParam().half);
}

TEST_P(FallRecoveryTest, TheWallStopsACarDrivenAtItFlatOut) {
    auto* input = PlayerInput::Of(*world);
    ASSERT_NE(input, nullptr);
    // East, west and north, the last beside the proving ground's ramp (which, taken flat out,
    // throws a car over the wall: the net's case, above).
    const float out = GetParam().runFrom;
    const std::pair<glm::vec3, float> runs[] = {
        {{out, 0.5f, -20}, 90.0f}, {{-out, 0.5f, -20}, -90.0f}, {{20, 0.5f, out}, 0.0f}};
    for (const auto& [from, yaw] : runs) {
        SCOPED_TRACE(yaw);
        Place(from, yaw, 160.0f);
        input->Hold({1.0f, 0.0f, 0.0f, 0.0f});
        Frames(4 * 60);
        input->Release();
        ASSERT_TRUE(BackOnTheGround(4.0f));
        ExpectInsideAndFollowed(GetParam().half);
    }
    EXPECT_EQ(recovery->recoveries(), 0) << "the car got past the wall";
}

// A car that falls through the lot in the middle of a career mission comes back where the
// attempt began (the bay is usually far from the nearest edge), at rest, facing the way the
// mission starts, with the camera behind; once the attempt is over, the nearest point again.
TEST_F(DrivingSceneFixture, AFallMidMissionEndsAtTheMissionsStartAndAfterItAtTheNearestPoint) {
    ASSERT_NO_FATAL_FAILURE(Enter("Carier"));
    auto* mission = world->FindObjectOfType<ParkignMission>();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(mission->_spawnPoint) << "the mission has no start";
    const glm::vec3 start = mission->_spawnPoint->transform().Position();
    const glm::vec3 facing = mission->_spawnPoint->transform().Forward();
    const glm::vec3 drop(-30.0f, -30.0f, -30.0f);  // under open ground of the lot
    ASSERT_GT(glm::distance(glm::vec2(drop.x, drop.z), glm::vec2(start.x, start.z)), 20.0f)
        << "the drop must be far from the start to tell the two apart";

    Place(drop, 135.0f, 40.0f);
    ASSERT_TRUE(BackOnTheGround(3.0f)) << "still at y " << Car()->transform().Position().y;
    glm::vec3 p = Car()->transform().Position();
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(start.x, start.z)), 1.0f)
        << "back at (" << p.x << ", " << p.z << ")";
    EXPECT_GT(glm::dot(Car()->transform().Forward(), facing), 0.95f);
    EXPECT_EQ(recovery->recoveries(), 1);
    ExpectInsideAndFollowed(46.0f);

    mission->DisableMission();  // the attempt is over: lost, as a touched cone ends it
    EXPECT_FALSE(recovery->HasReturnPose());
    Place(drop, 135.0f, 0.0f);
    ASSERT_TRUE(BackOnTheGround(3.0f));
    p = Car()->transform().Position();
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(drop.x, drop.z)), 1.0f)
        << "the nearest point lies straight over the drop, back at (" << p.x << ", " << p.z << ")";
}

// A mission taken away without being ended (the city's "drive on" removes its objects) takes
// its start with it: no car is sent back to where a mission no longer is.
TEST_F(DrivingSceneFixture, TheStartLapsesWithTheMissionThatSetIt) {
    ASSERT_NO_FATAL_FAILURE(Enter("Carier"));
    auto* mission = world->FindObjectOfType<ParkignMission>();
    ASSERT_NE(mission, nullptr);
    ASSERT_TRUE(recovery->HasReturnPose());
    recovery->ClearReturnPose(recovery);  // not the mission: not cleared
    EXPECT_TRUE(recovery->HasReturnPose());
    world->Destroy(&mission->gameObject());
    Frames(1);
    EXPECT_FALSE(recovery->HasReturnPose());
    const glm::vec3 drop(-30.0f, -30.0f, -30.0f);
    Place(drop, 0.0f, 0.0f);
    ASSERT_TRUE(BackOnTheGround(3.0f));
    const glm::vec3 p = Car()->transform().Position();
    EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(drop.x, drop.z)), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, FallRecoveryTest,
                         ::testing::Values(SceneCase{"ProvingGround", 200.0f, {5, -20}, 0.0f},
                                           SceneCase{"Carier", 46.0f, {-30, -30}, 0.0f},
                                           // From the ring road over the grass.
                                           SceneCase{"City", 290.0f, {42, 0}, 215.0f}),
                         [](const ::testing::TestParamInfo<SceneCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
}  // namespace cardrive::testing
