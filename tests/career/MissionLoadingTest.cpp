// From a stored choice to a running mission, and restarts.
#include "career/CameraSweepEvent.h"
#include "career/CareerFixture.h"
#include "career/CollisionProps.h"
#include "career/MissionLoader.h"
#include "career/Timer.h"
#include "platform/ads/AdSdk.h"
#include "shell/Loader.h"

namespace cardrive::testing {
namespace {

// The career scene's machinery around the stand-in spawner; `events` lists the pre-mission
// events by reference.
std::string LoaderScene(const std::string& events = "") {
    // The text opens with a comma because it continues the object list of CareerScene, which also
    // supplies the #flow object named below. `events` is pasted unquoted into a JSON array, so it
    // must hold quoted references separated by commas; left empty, it gives an empty array.
    return CareerScene(R"(,
  { "name": "Spawner", "id": "spawner", "components": [ { "type": "StandInSpawner" } ] },
  { "name": "Ui", "id": "ui", "components": [ { "type": "Loader", "_loadPanel": "#overlay" } ],
    "children": [
      { "name": "Overlay", "id": "overlay", "active": false },
      { "name": "Failed", "id": "failed", "active": false, "components": [
          { "type": "MissionLoadFailedPanel", "_message": "#failedText:Text" } ],
        "children": [ { "name": "Text", "id": "failedText", "components": [ { "type": "Text" } ] } ] },
      { "name": "Skip", "id": "skip", "active": false } ] },
  { "name": "Camera", "id": "camera" },
  { "name": "Sweep", "id": "sweep", "components": [ { "type": "CameraSweepEvent", "_camera": "#camera",
      "_skipControl": "#skip", "_duration": 1 } ] },
  { "name": "Missions", "id": "missions", "components": [
      { "type": "MissionLoader", "_loader": "#ui:Loader", "_spawner": "#spawner:StandInSpawner",
        "_eventsHandler": "#missions:PreMissionEventsHandler", "_rewardHandler": "#flow:RewardHandler",
        "_loadFailedPanel": "#failed:MissionLoadFailedPanel" },
      { "type": "PreMissionEventsHandler", "_events": [)" +
                       events + R"(] },
      { "type": "MissionCarierStarter", "_loader": "#missions:MissionLoader" } ] })");
}

// Nothing is booted in SetUp, because the tests differ in what they must write, to the scene, the
// catalog or the store, before the career scene loads.
class MissionLoadingTest : public CareerFixture {
  protected:
    // The scene and the catalog entry must be in place before Boot, which loads from them. The
    // fixture's catalog already holds the first mission, so this adds a second key for the same
    // template.
    void BootCareer(const std::string& events = "") {
        WriteAsset("scenes/Carier.json", LoaderScene(events));
        catalog.emplace_back("Carier2_4", "templates/mission.json");
        Boot();
    }
    StandInSpawner* Spawner() const { return world->FindObjectOfType<StandInSpawner>(); }
    bool OverlayShown() const { return world->Find("Ui/Overlay")->activeSelf(); }
    // Null until a mission has been created, and again once it is removed, so tests can wait on it
    // in both directions. A mission found here may not have started yet.
    ParkignMission* Mission() const {
        platform::GameObject* root = LiveRoot("Mission");
        return root ? root->GetComponent<ParkignMission>() : nullptr;
    }
    // Announces a car, as the spawner does once the car has loaded.
    platform::VehicleController* AnnounceCar() {
        // Each call makes another car, so calling this twice gives the loader two announcements to
        // choose between.
        platform::VehicleController* car = MakeCar();
        Spawner()->Announce(car);
        return car;
    }
    bool InterstitialShowing() const { return ads->IsShowing(platform::AdType::Interstitial); }
    // An ad takes time to load. Tests wait for it before pressing restart, so that a missing ad
    // can only mean that none was asked for.
    bool WaitInterstitialLoaded() {
        return RunUntil([&] { return ads->IsLoaded(platform::AdType::Interstitial); });
    }
};

TEST_F(MissionLoadingTest, AFreshInstallationStartsTheFirstMissionOnceTheCarIsKnown) {
    BootCareer();
    // Half a second without a car. The loader needs both the template and the car, and must keep
    // waiting for the one that is late.
    Frames(30);
    EXPECT_TRUE(OverlayShown()) << "the template has loaded, the car has not come";
    EXPECT_EQ(Mission(), nullptr);
    platform::VehicleController* car = AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(GameBehavior::IsInMission) << "with no event, started in the frame it was created";
    EXPECT_NEAR(car->transform().Position().x, 5, 1e-5);
    // With nothing stored, chapter and mission both count as 0, which gives the ending 00.
    EXPECT_EQ(Mission()->missionKey(), "CarierMissionResult00");
    // The first start shows no ad; the restart tests below expect one.
    EXPECT_FALSE(InterstitialShowing());
}

TEST_F(MissionLoadingTest, TheStoredChapterAndMissionNameTheTemplateAndTheResultKey) {
    WriteAsset("scenes/Carier.json", LoaderScene());
    catalog.emplace_back("Carier2_4", "templates/mission.json");
    catalog.erase(catalog.begin());  // no Carier0_0: only the stored choice can load
    // Booting into the garage leaves room to store the choice first. The career scene reads it
    // when it loads, so writing it afterwards would come too late.
    Boot("Garage");
    prefs->SetInt("CurrentChapter", 2);
    prefs->SetInt("CurrentMission", 4);
    ASSERT_TRUE(scenes->LoadSceneNow("Carier"));
    AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    // The template key separates the two numbers with an underscore, Carier2_4, while the result
    // key joins them directly: 2 and 4 give 24.
    EXPECT_EQ(Mission()->missionKey(), "CarierMissionResult24");
}

TEST_F(MissionLoadingTest, AMissingTemplateSaysSoInsteadOfLoadingForever) {
    WriteAsset("scenes/Carier.json", LoaderScene());
    Boot("Garage");
    // Only the chapter is stored, so the mission falls back to 0 and the key looked up is
    // Carier7_0, which the catalog does not have.
    prefs->SetInt("CurrentChapter", 7);  // a damaged or newer store
    ASSERT_TRUE(scenes->LoadSceneNow("Carier"));
    // With the car announced, the template is the only thing that can be missing.
    AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return world->Find("Ui/Failed")->activeSelf(); }));
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(TextAt("Ui/Failed/Text"), "The mission Carier7_0 could not be loaded.");
    EXPECT_FALSE(GameBehavior::IsInMission);
}

TEST_F(MissionLoadingTest, RestartAfterALossReplacesTheAttemptAndAsksForAnInterstitial) {
    BootCareer();
    platform::VehicleController* car = AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    ASSERT_TRUE(WaitInterstitialLoaded());
    // A Ref turns false once its object is destroyed, so it can be tested after the restart, when
    // a plain pointer would dangle.
    platform::Ref<ParkignMission> lost(Mission());
    // Far from the spawn point, so that the final position check proves the restart placed the car
    // again.
    car->transform().SetPosition({40, 0, 40});
    In<CollisionProps>(lost.Get(), "Cone")->OnTouched(car->gameObject());
    ASSERT_TRUE(Press("LosePanel/Restart"));
    EXPECT_TRUE(InterstitialShowing());
    Frames(1);
    EXPECT_FALSE(lost) << "the lost attempt is gone";
    // Exactly one: the old attempt has been removed and its replacement already stands.
    EXPECT_EQ(CountRoots("Mission"), 1);
    EXPECT_EQ(CountRoots("LosePanel"), 0);
    EXPECT_TRUE(GameBehavior::IsInMission);
    EXPECT_NEAR(car->transform().Position().x, 5, 1e-5) << "back at the start";
}

TEST_F(MissionLoadingTest, RestartAfterAWinStartsAFreshAttemptAndEveryRestartAsksForAnAd) {
    BootCareer();
    platform::VehicleController* car = AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    // The second round starts from the mission that the first restart created, which shows that a
    // restarted mission can be won and restarted in turn.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(WaitInterstitialLoaded());
        // Past the 3-star limit, so the panel keeps its restart control.
        Timer* clock = In<Timer>(Mission(), "Clock");
        ASSERT_TRUE(RunUntil([&] { return clock->currentTime() >= 2.0f; }));
        In<ParkingPlace>(Mission(), "Bay")->OnBodyEntered(car->gameObject());
        // Waiting for the won mission to disappear as well matters: otherwise the checks after the
        // restart could find the old attempt and take it for the new one.
        ASSERT_TRUE(RunUntil([&] { return LiveRoot("WinPanel") != nullptr && !Mission(); }));
        ASSERT_TRUE(Press("WinPanel/Restart"));
        EXPECT_TRUE(InterstitialShowing()) << attempt;
        // Hidden by hand, since an ad still showing from the first round would satisfy the check
        // in the second.
        ads->Hide(platform::AdType::Interstitial);
        // Restarting from the win panel does not close it, and a leftover panel would end the next
        // round's wait too early.
        world->Destroy(LiveRoot("WinPanel"));
        Frames(1);
        ASSERT_NE(Mission(), nullptr) << attempt;
        EXPECT_TRUE(GameBehavior::IsInMission);
    }
}

TEST_F(MissionLoadingTest, PreMissionEventsRunBeforeTheMissionStartsAndCanBeSkipped) {
    BootCareer(R"("#sweep:CameraSweepEvent")");
    AnnounceCar();
    // The mission exists as soon as the template and the car are there; its start is held back
    // until the events have finished.
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    EXPECT_FALSE(GameBehavior::IsInMission) << "the sweep runs first";
    EXPECT_TRUE(world->Find("Ui/Skip")->activeSelf());
    // Ten frames are about a sixth of the one-second sweep, so it is still under way when it is
    // skipped.
    Frames(10);
    const glm::vec3 camera = world->Find("Camera")->transform().Position();
    EXPECT_GT(camera.y, 5.0f) << "the camera is up over the bay";
    world->Find("Sweep")->GetComponent<CameraSweepEvent>()->Skip();
    Frames(3);
    EXPECT_TRUE(GameBehavior::IsInMission);
    EXPECT_FALSE(world->Find("Ui/Skip")->activeSelf());
}

TEST_F(MissionLoadingTest, AnUnskippedSweepEndsByItself) {
    BootCareer(R"("#sweep:CameraSweepEvent")");
    AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    // The limit of 1.5 s leaves half a second beyond the sweep's own duration of 1, so only a
    // sweep that ends on time passes.
    EXPECT_TRUE(RunUntil([&] { return GameBehavior::IsInMission; }, 1.5));
}

TEST_F(MissionLoadingTest, TheLatestCarIsTheOneTheMissionPlaces) {
    BootCareer();
    // Both cars are announced before the next frame runs, so the mission has not been created yet
    // and the second announcement can still replace the first.
    AnnounceCar();
    platform::VehicleController* second = AnnounceCar();
    ASSERT_TRUE(RunUntil([&] { return Mission() != nullptr; }));
    EXPECT_NEAR(second->transform().Position().x, 5, 1e-5);
}

TEST_F(MissionLoadingTest, ACityMissionIsNamedByItsTypeAndIndex) {
    EXPECT_EQ(MissionTypeName(MissionType::Parking), "Parking");
    EXPECT_EQ(MissionTypeName(MissionType::Parkour), "Parkour");
    EXPECT_EQ(MissionTypeName(MissionType::BoxCrash), "BoxCrash");
    // The loader joins type name and index, so Parking with "2" looks up Parking2. The entry has
    // to be there before the boot.
    catalog.emplace_back("Parking2", "templates/mission.json");
    BootCareer();
    AnnounceCar();
    world->Find("Missions")
        ->GetComponent<MissionLoader>()
        ->InitializeLoad(MissionType::Parking, "2", "");
    // Two missions are expected because the scene also starts the stored career mission on its
    // own, beside the city mission asked for here.
    ASSERT_TRUE(RunUntil([&] { return CountRoots("Mission") == 2; }));
    EXPECT_EQ(MissionCarierStarter::MissionKey(1, 12), "Carier1_12");
    EXPECT_EQ(MissionCarierStarter::ResultKey(1, 12), "CarierMissionResult112");
}

}  // namespace
}  // namespace cardrive::testing
