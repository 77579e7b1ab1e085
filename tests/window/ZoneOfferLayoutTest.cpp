// The card a city mission zone offers its mission with, over the driving hud as the player meets
// it on entering the zone, at the common window sizes and the shapes a player can drag the
// window to: clear of the hud's plates (the drift counter too) and buttons and of the on-screen
// pedals, its parts on the card, every text fitting its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "city/MissionCityStarter.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

class ZoneOfferLayoutTest : public SceneLayoutFixture {};

TEST_P(ZoneOfferLayoutTest, TheOfferCardIsClearOfTheHudAndThePedals) {
    World& world = _game->world();
    ASSERT_TRUE(EnterScene(GetParam().scene)) << "the scene never finished loading";
    // A drift may have started the counter before the car stopped in the zone.
    if (GameObject* counter = world.Find("DrivingHud/CounterPanel")) counter->SetActive(true);
    // Every kind of zone shows its own card; they share one layout, but each is looked at.
    std::vector<MissionCityStarter*> zones;
    world.FindObjectsOfType(zones);
    ASSERT_FALSE(zones.empty()) << "the city offers no mission";
    std::vector<std::string> seen;
    for (MissionCityStarter* zone : zones) {
        const std::string key = zone->_uiListener.key;
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        SCOPED_TRACE(key);
        GameObject* card = Instantiate(world, zone->_uiListener);
        ASSERT_NE(card, nullptr);
        Frames(2);
        for (const std::string& problem : FindLayoutProblems(world, *_font))
            ADD_FAILURE() << problem;
        world.DestroyImmediate(card);
        Frames(2);
    }
    EXPECT_GE(seen.size(), 3u) << "parking, parkour and box crash each have a card";
}

INSTANTIATE_TEST_SUITE_P(City, ZoneOfferLayoutTest,
                         ::testing::ValuesIn(AtEveryWindowShape({"City"})), CaseName);

}  // namespace
}  // namespace cardrive::platform::testing
