// The driving statistics opened from the city's hud, over the scene as the player sees them, at
// the common window sizes and the shapes a player can drag the window to: the tiles and the
// Back button clear of each other and of the hud left under them, every text fitting its box.
// The garage's way to the same screen is among the garage's screens (GarageLayoutTest).
#include <gtest/gtest.h>

#include <string>

#include "LayoutFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

class CityStatisticsLayoutTest : public SceneLayoutFixture {};

TEST_P(CityStatisticsLayoutTest, TheTilesAndBackAreClearAndTheirTextsFit) {
    World& world = _game->world();
    ASSERT_TRUE(EnterScene(GetParam().scene)) << "the scene never finished loading";
    GameObject* open = world.Find("DrivingHud/StatsButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->GetComponent<Button>()->Press());
    LoadingFrames(3);
    GameObject* screen = world.Find("StatsScreen");
    ASSERT_TRUE(screen && screen->ActiveInHierarchy()) << "the statistics did not open";
    for (const std::string& problem : FindLayoutProblems(world, *_font)) ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(City, CityStatisticsLayoutTest,
                         ::testing::ValuesIn(AtEveryWindowShape({"City"})), CaseName);

}  // namespace
}  // namespace cardrive::platform::testing
