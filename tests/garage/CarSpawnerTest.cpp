// The car spawner and factory: which car is created, what is stored and when, the order of an
// announcement, and what happens when requests overlap or a car cannot be loaded.
#include <vector>

#include "garage/CarAccess.h"
#include "garage/GarageFixture.h"
#include "platform/core/Log.h"
#include "platform/vehicle/FollowCamera.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

using platform::LogCapture;
using platform::VehicleController;

// A spawner with its pose, overlay and a follow camera; the cars are the shipped catalogue.
std::string SpawnScene(bool engineUsed = true) {
    return std::string(R"(
  { "name": "Point", "id": "point", "transform": { "position": [1, 0, 2], "rotation": [0, 90, 0] },
    "components": [ { "type": "SpawnPoint" } ] },
  { "name": "Overlay", "id": "overlay", "active": false },
  { "name": "Loader", "id": "loader", "components": [ { "type": "Loader", "_loadPanel": "#overlay" } ] },
  { "name": "Spawner", "id": "spawner", "components": [ { "type": "CarSpawner", "_spawnPosition": "#point:SpawnPoint",
      "_vehicleCount": 4, "_loader": "#loader:Loader", "IsEngineUsed": )") +
           (engineUsed ? "true" : "false") + R"( } ] },
  { "name": "Camera", "components": [ { "type": "FollowCamera", "_carSource": "#spawner:CarSpawner" } ] })";
}

class CarSpawnerTest : public GarageFixture {
  protected:
    void Start(bool engineUsed = true) {
        AddScene("Spawn", SpawnScene(engineUsed));
        Boot();
        Enter();
    }
    void Enter() { ASSERT_TRUE(scenes->LoadSceneNow("Spawn")); }
    int StoredIndex() const { return prefs->GetInt(StringConstants::CurrentCarIndexKey, -99); }
    int CarsInScene() const {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += CountRoots("Car_" + std::to_string(i));
        return n;
    }
};

TEST_F(CarSpawnerTest, FirstStartCreatesCarZeroAtTheSpawnPointAndStoresZero) {
    Start();
    EXPECT_FALSE(prefs->HasKey(StringConstants::CurrentCarIndexKey));
    Frames(1);  // the spawner's start requests the car
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_FALSE(Car());
    ASSERT_TRUE(WaitForCar());
    VehicleController* car = Car();
    EXPECT_EQ(car->gameObject().name(), "Car_0");
    EXPECT_EQ(StoredIndex(), 0);
    // The car is a body from its creation, and this scene has no ground: it may have fallen
    // a little since, straight down.
    EXPECT_NEAR(car->transform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(car->transform().Position().z, 2.0f, 1e-3f);
    EXPECT_LE(car->transform().Position().y, 0.0f);
    EXPECT_TRUE(car->IsEngineOn());
    // The follow camera joined the car event when it was created.
    auto* camera = world->FindObjectOfType<platform::FollowCamera>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->target(), car);
    const CarShopData* record = ShopDataOf(*car);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->index, 0);
}

TEST_F(CarSpawnerTest, TheIndexIsStoredAtTheRequestNotWhenTheCarIsReady) {
    Start();
    ASSERT_TRUE(WaitForCar());
    Spawner()->SpawnCar(2);
    // The old car goes at once and the overlay covers the scene until the new one is announced.
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_FALSE(Car());
    EXPECT_TRUE(OverlayShown());
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(Car()->gameObject().name(), "Car_2");
    EXPECT_EQ(CarsInScene(), 1);
}

TEST_F(CarSpawnerTest, AStoredIndexOutsideTheCatalogueSpawnsCarZeroStoresZeroAndWarns) {
    for (int stored : {4, 37, -1}) {
        SCOPED_TRACE(stored);
        AddScene("Spawn", SpawnScene());
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, stored);
        LogCapture log;
        Enter();
        Frames(1);
        EXPECT_EQ(StoredIndex(), 0);
        EXPECT_TRUE(log.Contains("car index " + std::to_string(stored)));
        EXPECT_GE(log.Count(platform::LogLevel::Warning), 1);
        ASSERT_TRUE(WaitForCar());
        EXPECT_EQ(Car()->gameObject().name(), "Car_0");
        ShutDown();
    }
}

TEST_F(CarSpawnerTest, ASpawnerThatDoesNotUseTheEngineAnnouncesCarsWithTheEngineOff) {
    Start(false);
    bool engineOnWhenAnnounced = true;
    Spawner()->SubscribeOnGettingCar(
        nullptr, [&](VehicleController* car) { engineOnWhenAnnounced = car->IsEngineOn(); });
    ASSERT_TRUE(WaitForCar());
    EXPECT_FALSE(engineOnWhenAnnounced);
    EXPECT_FALSE(Car()->IsEngineOn());
}

TEST_F(CarSpawnerTest, AnAnnouncementCallsShopRecordListenersThenCarListenersThenHidesTheOverlay) {
    Start();
    std::vector<std::string> calls;
    CarSpawner* spawner = Spawner();
    spawner->SubscribeOnGettingCar(nullptr, [&](VehicleController* car) {
        calls.push_back("car " + car->gameObject().name() +
                        (OverlayShown() ? " overlay" : " clear"));
    });
    spawner->SubscribeOnGettingShopData(nullptr, [&](const CarShopData* data) {
        calls.push_back("record " + std::to_string(data ? data->index : -1) +
                        (OverlayShown() ? " overlay" : " clear"));
    });
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(calls, (std::vector<std::string>{"record 0 overlay", "car Car_0 overlay"}));

    // A listener that joins after an announcement first hears the next one.
    int late = 0;
    spawner->SubscribeOnGettingCar(nullptr, [&](VehicleController*) { ++late; });
    Frames(10);
    EXPECT_EQ(late, 0);
    spawner->SpawnCar(1);
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(late, 1);
    // Every announced car already wears its tune.
    EXPECT_TRUE(TuneHandlerOf(*Car())->IsLoaded());
}

// Requests that overlap: only the newest is announced and kept, whatever stage the older one
// had reached when the newer one came.
TEST_F(CarSpawnerTest, OverlappingRequestsAnnounceOnlyTheLatestAndLeaveNoStaleCar) {
    struct Case {
        const char* name;
        int framesBetween;  // before the second request; the first has loaded its template by then
        bool waitForTemplate;
    };
    for (const Case& c :
         {Case{"while the template loads", 0, false}, Case{"while the tune loads", 0, true}}) {
        SCOPED_TRACE(c.name);
        Start();
        ASSERT_TRUE(WaitForCar());
        std::vector<std::string> announced;
        Spawner()->SubscribeOnGettingCar(nullptr, [&](VehicleController* car) {
            announced.push_back(car->gameObject().name());
        });
        Spawner()->SpawnCar(1);
        if (c.waitForTemplate) {
            // The first car exists but its handler is still loading the item lists.
            ASSERT_TRUE(RunUntil([&] { return CountRoots("Car_1") == 1; }));
            ASSERT_FALSE(
                TuneHandlerOf(*Find("Car_1")->GetComponent<VehicleController>())->IsLoaded());
        }
        Spawner()->SpawnCar(3);
        ASSERT_TRUE(WaitForCar());
        Frames(30);
        EXPECT_EQ(announced, (std::vector<std::string>{"Car_3"}));
        EXPECT_EQ(CountRoots("Car_1"), 0);
        EXPECT_EQ(CarsInScene(), 1);
        EXPECT_EQ(StoredIndex(), 3);
        EXPECT_FALSE(OverlayShown());
        ShutDown();
    }
}

TEST_F(CarSpawnerTest, AFailedCarTemplateHidesTheOverlayNamesTheKeyAndFallsBackToCarZero) {
    SetCatalogEntry("Car_2", "templates/cars/missing.json");
    AddScene("Spawn", SpawnScene());
    Boot();
    prefs->SetInt(StringConstants::CurrentCarIndexKey, 2);
    LogCapture log;
    Enter();
    ASSERT_TRUE(WaitForCar());
    EXPECT_TRUE(log.Contains("Car_2"));
    EXPECT_EQ(Car()->gameObject().name(), "Car_0");
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_FALSE(OverlayShown());
}

TEST_F(CarSpawnerTest, AFailedCarZeroHidesTheOverlayAndAnnouncesNothing) {
    SetCatalogEntry("Car_0", "templates/cars/missing.json");
    AddScene("Spawn", SpawnScene());
    Boot();
    LogCapture log;
    Enter();
    int announced = 0;
    Spawner()->SubscribeOnGettingCar(nullptr, [&](VehicleController*) { ++announced; });
    Frames(1);
    EXPECT_TRUE(OverlayShown());
    ASSERT_TRUE(RunUntil([&] { return !OverlayShown(); }));
    Frames(60);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(Car());
    EXPECT_TRUE(log.Contains("Car_0"));
}

TEST_F(CarSpawnerTest, ADisabledSpawnerAnnouncesNothingMore) {
    Start();
    ASSERT_TRUE(WaitForCar());
    int announced = 0;
    Spawner()->SubscribeOnGettingCar(nullptr, [&](VehicleController*) { ++announced; });
    Spawner()->SpawnCar(1);
    Spawner()->SetEnabled(false);
    ASSERT_TRUE(RunUntil([&] { return CountRoots("Car_1") == 1; }));
    Frames(60);
    EXPECT_EQ(announced, 0);
    Spawner()->SetEnabled(true);
    Frames(10);
    EXPECT_EQ(announced, 0);
}

}  // namespace
}  // namespace cardrive::testing

namespace cardrive::testing {
namespace {

TEST_F(CarSpawnerTest, LeavingTheSceneWhileTheCarLoadsGivesTheLoadBack) {
    AddScene("Empty", "");
    Start();
    const std::size_t before = assets->LiveHandleCount();
    for (int round = 0; round < 20; ++round) {
        Enter();
        Frames(1);  // the car is requested, and its template is still on its way
        ASSERT_TRUE(scenes->LoadSceneNow("Empty"));
        Frames(1);
    }
    EXPECT_LE(assets->LiveHandleCount(), before) << "every abandoned car load was released";
    // The game still spawns normally afterwards.
    Enter();
    ASSERT_TRUE(WaitForCar());
}

TEST_F(CarSpawnerTest, AThousandQuickSceneChangesLeaveAsManyHandlesAndObjectsAsTheFirst) {
    // The shipped flow: the start scene's persistent services, the release registry among them.
    AddScene("Empty", "");
    BootToGarage();
    std::size_t handles = 0, objects = 0, loaded = 0;
    for (int round = 0; round < 1000; ++round) {
        ASSERT_TRUE(scenes->LoadSceneNow("Empty"));
        Frames(1);
        if (round == 0) {
            handles = assets->LiveHandleCount();
            objects = world->ObjectCount();
            loaded = assets->LoadedAssetCount();
        }
        ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
        // Mostly left while the car is on its way; now and then once it is out and registered.
        if (round % 100 == 0) {
            ASSERT_TRUE(WaitForCar());
        } else {
            Frames(1);
        }
    }
    ASSERT_TRUE(scenes->LoadSceneNow("Empty"));
    Frames(1);
    EXPECT_EQ(assets->LiveHandleCount(), handles);
    EXPECT_EQ(world->ObjectCount(), objects);
    EXPECT_EQ(assets->LoadedAssetCount(), loaded);
}

}  // namespace
}  // namespace cardrive::testing
