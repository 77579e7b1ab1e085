// A car never falls forever: in each driving scene the walls round the drivable area stop it at
// speed, and a car that still leaves the world (over the edge, or through the ground) is back on
// the ground at rest within a few seconds, inside the area, with its camera behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "garage/CarSpawner.h"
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

class FallRecoveryTest : public EngineFixture, public ::testing::WithParamInterface<SceneCase> {
  protected:
    FallRecoveryTest() : EngineFixture("cardrive-fall-") {}

    void SetUp() override {
        GameEngine::Options options = EngineOptions();
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        ASSERT_NO_FATAL_FAILURE(StartEngine(options, ""));
        ASSERT_TRUE(scenes->LoadSceneNow(GetParam().scene));
        ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; })) << "no car came";
        // The career's mission places the car at its start once it has loaded: after that.
        if (std::string(GetParam().scene) == "Carier") {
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
        ASSERT_NE(recovery, nullptr) << GetParam().scene << " has no safety net";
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
    void ExpectInsideAndFollowed() {
        const glm::vec3 p = Car()->transform().Position();
        const float half = GetParam().half;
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

TEST_P(FallRecoveryTest, ACarDrivenOffTheEdgeAtSpeedComesBackAtRest) {
    Place({GetParam().half + 30.0f, 0.5f, 0.0f}, 90.0f, 100.0f);  // over nothing, flying out
    ASSERT_TRUE(BackOnTheGround(6.0f)) << "still falling at y " << Car()->transform().Position().y;
    EXPECT_EQ(recovery->recoveries(), 1);
    ExpectInsideAndFollowed();
    // Facing back in: driving on does not take it over the same edge at once.
    EXPECT_LT(Car()->transform().Forward().x, -0.5f);
}

TEST_P(FallRecoveryTest, ACarBelowTheGroundComesBackOnIt) {
    Place({GetParam().open.x, -30.0f, GetParam().open.y}, 0.0f, 0.0f);
    ASSERT_TRUE(BackOnTheGround(3.0f)) << "still at y " << Car()->transform().Position().y;
    EXPECT_EQ(recovery->recoveries(), 1);
    ExpectInsideAndFollowed();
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
        ExpectInsideAndFollowed();
    }
    EXPECT_EQ(recovery->recoveries(), 0) << "the car got past the wall";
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
