/*
 * Checks the zones that offer missions in the city and the line that guides the player to them.
 * Zones are driven by calling their trigger handlers with a chosen collider, and their offers are
 * counted as panels among the scene's roots. The route guide is driven by moving the car or
 * switching zones off and running a frame, after which the line's last point tells which zone it
 * leads to. Both depend on the shared flag that says a mission is under way.
 */
#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/MissionCityStarter.h"
#include "city/MissionFinder.h"
#include "platform/physics/Colliders.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameBehavior.h"

namespace cardrive::testing {
namespace {

// Each zone refers to this as a template, so the scene holds no StartPanel until a zone creates
// one.
const char* const kPanel = R"({ "name": "StartPanel", "id": "panel", "components": [
    { "type": "MissionCityUiListener", "_startButton": "#start:Button" } ],
  "children": [ { "name": "Start", "id": "start", "components": [ { "type": "Button" } ] } ] })";

// Three zones, 50, 200 and 120 m from the car's start, along one road; a route guide over it.
const char* const kZones =
    R"({ "name": "ZoneNear", "id": "near", "transform": { "position": [0, 0, 50] }, "components": [
    { "type": "BoxCollider", "isTrigger": true, "size": [8, 4, 8] },
    { "type": "MissionCityStarter", "_uiListener": "template:panel", "_missionIndex": 0, "_missionType": 0 } ] },
  { "name": "ZoneFar", "id": "far", "transform": { "position": [0, 0, 200] }, "components": [
    { "type": "BoxCollider", "isTrigger": true, "size": [8, 4, 8] },
    { "type": "MissionCityStarter", "_uiListener": "template:panel", "_missionIndex": 1, "_missionType": 1 } ] },
  { "name": "ZoneMid", "id": "mid", "transform": { "position": [0, 0, 120] }, "components": [
    { "type": "BoxCollider", "isTrigger": true, "size": [8, 4, 8] },
    { "type": "MissionCityStarter", "_uiListener": "template:panel", "_missionIndex": 2, "_missionType": 2 } ] },
  { "name": "Roads", "id": "roads", "components": [
    { "type": "NavMeshSurface", "areas": [ { "center": [0, 0, 100], "size": [12, 240] } ] } ] },
  { "name": "Route", "id": "route", "components": [
    { "type": "LineRenderer", "useWorldSpace": true },
    { "type": "MissionFinder", "_line": "#route:LineRenderer", "_navigation": "#roads:NavMeshSurface",
      "_starters": ["#near:MissionCityStarter", "#far:MissionCityStarter", "#mid:MissionCityStarter"] } ] })";

class MissionZoneTest : public CityFixture {
  protected:
    // Called by each test instead of SetUp, because the last test boots the city several times
    // itself and needs no car. The city comes first, as the car is created in its world.
    void Start() {
        StartCity(kZones, {{"panel", kPanel}});
        car = world->CreateGameObject("Car");
        car->AddComponent<platform::VehicleController>();
        carBody = car->AddComponent<platform::BoxCollider>();
        // The wheel is a child with its own collider, so a test can enter a zone with a part of
        // the car that is not the car's root.
        wheel = world->CreateGameObject("Wheel", &car->transform());
        wheelCollider = wheel->AddComponent<platform::BoxCollider>();
        Finder().InjectCar(car->GetComponent<platform::VehicleController>());
        // The guide can only draw a route over a finished surface; without the wait the first
        // frames might find none.
        world->FindObjectOfType<platform::NavMeshSurface>()->WaitUntilBuilt();
    }
    MissionCityStarter& Zone(const char* name) {
        return *Find(name)->GetComponent<MissionCityStarter>();
    }
    MissionFinder& Finder() { return *world->FindObjectOfType<MissionFinder>(); }
    int LinePoints() {
        return Find("Route")->GetComponent<platform::LineRenderer>()->positionCount();
    }
    // Needs a line with points, since back() on an empty list is undefined; check LinePoints
    // first.
    glm::vec3 LineEnd() {
        return Find("Route")->GetComponent<platform::LineRenderer>()->points().back();
    }
    int Panels() { return CountRoots("StartPanel"); }

    platform::GameObject* car = nullptr;
    platform::GameObject* wheel = nullptr;
    platform::BoxCollider* carBody = nullptr;
    platform::BoxCollider* wheelCollider = nullptr;

    // The flag is static, so it would otherwise carry over into the next test.
    void TearDown() override { GameBehavior::IsInMission = false; }
};

TEST_F(MissionZoneTest, AZoneOffersItsMissionWhileTheCarIsInsideOutsideAMission) {
    Start();
    Zone("ZoneNear").OnTriggerEnter(*wheelCollider);
    EXPECT_EQ(Panels(), 0) << "a wheel is not the car";
    Zone("ZoneNear").OnTriggerEnter(*carBody);
    EXPECT_EQ(Panels(), 1);
    Zone("ZoneNear").OnTriggerExit(*carBody);
    Frames(1);
    EXPECT_EQ(Panels(), 0);
}

TEST_F(MissionZoneTest, StartingTheMissionClosesTheOffer) {
    Start();
    Zone("ZoneNear").OnTriggerEnter(*carBody);
    ASSERT_EQ(Panels(), 1);
    // Clicks the button inside the panel the zone created, so the path from button to listener to
    // closing is covered.
    Find("StartPanel/Start")->GetComponent<platform::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Panels(), 0) << "the mission's own screen takes over";
}

TEST_F(MissionZoneTest, DuringAMissionZonesNeitherOpenNorCloseTheirPanel) {
    Start();
    Zone("ZoneNear").OnTriggerEnter(*carBody);
    GameBehavior::IsInMission = true;
    Zone("ZoneFar").OnTriggerEnter(*carBody);
    Zone("ZoneNear").OnTriggerExit(*carBody);
    Frames(1);
    // ZoneFar opening its own panel would make two, and ZoneNear closing its panel would leave
    // none.
    EXPECT_EQ(Panels(), 1);
}

TEST_F(MissionZoneTest, TheRouteLeadsToTheNearestZoneInPlayAndOnToTheNextWhenReached) {
    Start();
    Finder().TogglePath(true);
    Frames(1);
    ASSERT_GE(LinePoints(), 2);
    EXPECT_NEAR(LineEnd().z, 50.0f, 2.0f);
    // Five metres from the first zone's centre counts as reached, so the guide moves on. The
    // starters are listed as near, far, mid, so an end at 120 rather than 200 shows that it goes
    // by distance and not by list order.
    car->transform().SetPosition({0, 0, 45});  // at the first zone
    Frames(1);
    EXPECT_NEAR(LineEnd().z, 120.0f, 2.0f);
    Find("ZoneMid")->SetActive(false);  // its mission done or the zone gone
    Frames(1);
    EXPECT_NEAR(LineEnd().z, 200.0f, 2.0f);
    Find("ZoneFar")->SetActive(false);
    Find("ZoneNear")->SetActive(false);
    Frames(1);
    EXPECT_EQ(LinePoints(), 0) << "with no zone in play the line stays empty";
}

TEST_F(MissionZoneTest, TheLineIsEmptyWhileOffOrDuringAMissionAndComesBackAfter) {
    Start();
    Finder().TogglePath(true);
    Frames(1);
    EXPECT_GE(LinePoints(), 2);
    GameBehavior::IsInMission = true;
    Frames(1);
    EXPECT_EQ(LinePoints(), 0);
    // The guide was never switched off, so clearing the flag alone has to bring the line back.
    GameBehavior::IsInMission = false;
    Frames(1);
    EXPECT_GE(LinePoints(), 2);
    Finder().TogglePath(false);
    Frames(1);
    EXPECT_EQ(LinePoints(), 0);
}

TEST_F(MissionZoneTest, AZoneWhoseMissionIsDoneHidesWhenTheCityLoads) {
    struct Case {
        int stored;
        bool shown;
    };
    // Only the stored 3 hides the zone; the lower values 0, 1 and 2 leave it on show.
    for (const Case& c : {Case{3, false}, Case{1, true}, Case{2, true}, Case{0, true}}) {
        ShutDown();
        StartCity(kZones, {{"panel", kPanel}});
        prefs->SetInt("Parkour1", c.stored);
        // The first load came before the value was stored, so the city is loaded again for the
        // zone to read it. ZoneFar has type 1 and index 1, which makes its key "Parkour1".
        ASSERT_TRUE(scenes->LoadSceneNow("City"));
        Frames(1);
        EXPECT_EQ(Find("ZoneFar")->activeSelf(), c.shown) << "marker " << c.stored;
    }
}

}  // namespace
}  // namespace cardrive::testing
