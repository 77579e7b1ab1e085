// How a city mission ends: a win marks its zone done, and driving on from the result panel
// leaves nothing of the mission behind.
#include <gtest/gtest.h>

#include "career/WinConditionsChecker.h"
#include "city/CityFixture.h"
#include "city/CityMissionDoneMarker.h"
#include "city/CityMissionExit.h"
#include "platform/core/Log.h"
#include "shell/GameBehavior.h"

namespace cardrive::testing {
namespace {

// The mission and its result panel are separate roots, so removing one does not take the other
// along. The marker finds its checker through the id "root".
const char* const kMission = R"({ "name": "CityMission", "id": "root", "components": [
    { "type": "ParkignMission", "_winChecker": "#root:WinConditionsChecker" },
    { "type": "WinConditionsChecker" },
    { "type": "CityMissionDoneMarker", "_winChecker": "#root:WinConditionsChecker", "_doneKey": "Parkour4" } ],
  "children": [ { "name": "Cone", "components": [ { "type": "BoxCollider" } ] } ] },
  { "name": "MissionResult", "components": [ { "type": "CityMissionExit" } ] })";

class CityMissionTest : public CityFixture {
  protected:
    // The flag is static and outlives the world, so a test that leaves it set would put the next
    // one inside a mission.
    void TearDown() override { GameBehavior::IsInMission = false; }
    WinConditionsChecker& Checker() {
        return *Find("CityMission")->GetComponent<WinConditionsChecker>();
    }
};

TEST_F(CityMissionTest, AWinMarksItsZoneDoneAndNothingElseDoes) {
    StartCity(kMission);
    Frames(3);
    EXPECT_FALSE(prefs->HasKey("Parkour4")) << "a mission under way is not done";
    // The win is raised by hand, with no parking played. The 3 it stores is the value that hides a
    // zone when the city loads.
    Checker().Win.Invoke();
    EXPECT_EQ(prefs->GetInt("Parkour4", 0), 3);
    EXPECT_FALSE(prefs->HasKey("Parkour0"));
}

TEST_F(CityMissionTest, AMarkerWithoutItsCheckerSaysSoByName) {
    // The capture has to exist before the city starts, because the marker complains during
    // start-up.
    platform::LogCapture log;
    StartCity(
        R"({ "name": "Broken", "components": [ { "type": "CityMissionDoneMarker", "_doneKey": "Parking2" } ] })");
    EXPECT_TRUE(log.Contains("city mission 'Broken' has no win checker")) << log.Text();
}

TEST_F(CityMissionTest, DrivingOnRemovesTheMissionAndItsPanelAndEndsTheMission) {
    StartCity(kMission);
    GameBehavior::IsInMission = true;
    Find("MissionResult")->GetComponent<CityMissionExit>()->DriveOn();
    // One frame passes before counting, so objects whose removal waits for the end of the frame
    // are gone too.
    Frames(1);
    EXPECT_EQ(CountRoots("CityMission"), 0);
    EXPECT_EQ(CountRoots("MissionResult"), 0);
    EXPECT_FALSE(GameBehavior::IsInMission) << "the zones and the route guide are back";
    EXPECT_FALSE(prefs->HasKey("Parkour4")) << "leaving is not winning";
}

}  // namespace
}  // namespace cardrive::testing
