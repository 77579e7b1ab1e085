/*
 * Writes a small career as JSON, boots the engine on it and gives tests short ways to start
 * missions, press buttons and read texts. The constructor writes default assets, and a test may
 * overwrite them or change the catalog until Boot() writes the project and catalog files and
 * starts the engine. Inside the templates, "#clock:Timer" points at a component by object id and
 * type, while "asset:" and "template:" references use catalog keys. After Boot(), StartMission()
 * joins a template instance to the scene's reward handler, and the path helpers look among live
 * root objects by name, not by id.
 */
#pragma once
// A small career for tests: an assets folder written here (a mission template with a bay, its
// countdown, a cone, a clock and a star score; win and lose panels; a reward) played by the
// engine the game runs on (GameEngine, headless), with a stand-in car and car spawner.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "career/ILoseEventListener.h"
#include "career/IWinEventListener.h"
#include "career/ParkignMission.h"
#include "career/ParkingPlace.h"
#include "career/RewardHandler.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/GameBehavior.h"
#include "shell/IGettingCar.h"
#include "shell/SceneActivationDelay.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {

// Announces the cars a test hands it, as the scene's car spawner would.
class StandInSpawner : public platform::Component, public IGettingCar {
  public:
    CarListenerToken SubscribeOnGettingCar(
        const platform::EngineObject* owner,
        OnGetData<platform::VehicleController*> listener) override {
        // The owner is handed on with the listener, and the token that comes back is what
        // UnsubscribeOnGettingCar() expects.
        return _cars.Subscribe(owner, std::move(listener));
    }
    void UnsubscribeOnGettingCar(CarListenerToken token) override { _cars.Unsubscribe(token); }
    // The car is passed on but not kept here, so a test announces it once the listeners it cares
    // about have subscribed.
    void Announce(platform::VehicleController* car) { _cars.Invoke(car); }

  private:
    platform::Event<platform::VehicleController*> _cars;
};

// A service that is both a win and a lose listener.
class BothWays : public AbstractMissionService,
                 public IWinEventListener,
                 public ILoseEventListener {
  public:
    // Counted across instances: a won mission's objects are gone by the time a test looks.
    void EnableService() override { ++enabled; }
    // Counts calls, not instances: disabling the same service twice adds two.
    void DisableService() override { ++disabled; }
    bool IsCompleted() const override { return completed; }
    void SetIsCompleted(bool c) override { completed = c; }
    // Hands out the event itself, so a test can raise a loss through the same object the mission
    // listens to.
    platform::Event<>& Lose() override { return lose; }

    // Static values outlive a test and neither this class nor CareerFixture resets them, so a test
    // has to zero them or compare with a count taken beforehand.
    static inline int enabled = 0;
    static inline int disabled = 0;
    bool completed = false;
    platform::Event<> lose;
};

// The mission template's parts, with the clock's star limits of 2 and 4 seconds and a
// one-second parking time.
inline std::string MissionTemplate(const std::string& services =
                                       R"("#place:ParkingPlace", "#parking:ParkingTimer",
                                          "#cone:CollisionProps", "#clock:Timer", "#stars:StarScore")") {
    // Only the inside of the _services list varies; the objects are there whatever it says. Both,
    // Wall and Countdown2 are not listed by default, so a test can name them as "#both:BothWays"
    // and so on. Tests also replace exact pieces of this text, such as "ThreeStarLimit": 2, so a
    // change in its spacing or values breaks those replacements.
    return R"({ "name": "Mission", "id": "root", "components": [
    { "type": "ParkignMission", "_missionReward": "asset:career/reward",
      "_winPanelPrefab": "template:career/win_panel", "_losePanelPrefab": "template:career/lose_panel",
      "_services": [)" +
           services + R"(],
      "_winChecker": "#root:WinConditionsChecker", "_spawnPoint": "#spawn:SpawnPoint" },
    { "type": "WinConditionsChecker" } ],
  "children": [
    { "name": "Spawn", "id": "spawn", "transform": { "position": [5, 0, 10], "rotation": [0, 90, 0] },
      "components": [ { "type": "SpawnPoint" } ] },
    { "name": "Bay", "id": "place", "components": [ { "type": "ParkingPlace", "_timer": "#parking:ParkingTimer" } ] },
    { "name": "Countdown", "id": "parking", "active": false, "components": [ { "type": "Text" },
        { "type": "ParkingTimer", "_text": "#parking:Text", "_timeToWin": 1 } ] },
    { "name": "Countdown2", "id": "parking2", "active": false, "components": [
        { "type": "ParkingTimer", "_timeToWin": 1 } ] },
    { "name": "Cone", "id": "cone", "components": [ { "type": "CollisionProps", "_description": "the cone" } ] },
    { "name": "Both", "id": "both", "components": [ { "type": "BothWays" } ] },
    { "name": "Wall", "id": "wall", "components": [ { "type": "CollisionProps" } ] },
    { "name": "Clock", "id": "clock", "components": [ { "type": "Text" }, { "type": "Timer", "_timerText": "#clock:Text" } ] },
    { "name": "Stars", "id": "stars", "components": [ { "type": "StarScore", "_timer": "#clock:Timer",
        "_thirdStarFill": "#third:Image", "_secondStarFill": "#second:Image",
        "_timeToStarConverter": { "ThreeStarLimit": 2, "TwoStarLimit": 4 } } ],
      "children": [ { "name": "Third", "id": "third", "components": [ { "type": "Image" } ] },
                    { "name": "Second", "id": "second", "components": [ { "type": "Image" } ] } ] } ] })";
}

inline const char* WinPanelTemplate() {
    // The three stars start inactive, so an active one has been switched on since. Back is wired
    // in the data through onClick, whereas Restart and Next are only handed to the panel as
    // references and do nothing by themselves here.
    return R"({ "name": "WinPanel", "id": "root", "components": [
    { "type": "SceneLoaderSystem" }, { "type": "BlocksDriving" },
    { "type": "WinPanel", "_sceneLoader": "#root:SceneLoaderSystem", "_restartButton": "#restart:Button",
      "_backToMenuButton": "#back:Button", "_nextButton": "#next:Button", "_rewardAmountText": "#reward:Text",
      "_stars": ["#s1", "#s2", "#s3"] } ],
  "children": [
    { "name": "Star1", "id": "s1", "active": false },
    { "name": "Star2", "id": "s2", "active": false },
    { "name": "Star3", "id": "s3", "active": false },
    { "name": "Reward", "id": "reward", "components": [ { "type": "Text" } ] },
    { "name": "Restart", "id": "restart", "components": [ { "type": "Button" } ] },
    { "name": "Next", "id": "next", "components": [ { "type": "Button" } ] },
    { "name": "Back", "id": "back", "components": [ { "type": "Button",
        "onClick": [ { "target": "#root:WinPanel", "call": "Back" } ] } ] } ] })";
}

inline const char* LosePanelTemplate() {
    // As in the win panel, Back calls its method through onClick and Restart is a reference for
    // the panel's code to wire.
    return R"({ "name": "LosePanel", "id": "root", "components": [
    { "type": "SceneLoaderSystem" }, { "type": "BlocksDriving" },
    { "type": "LosePanel", "_sceneLoader": "#root:SceneLoaderSystem", "_restartButton": "#restart:Button",
      "_reasonText": "#reason:Text" } ],
  "children": [
    { "name": "Reason", "id": "reason", "components": [ { "type": "Text" } ] },
    { "name": "Restart", "id": "restart", "components": [ { "type": "Button" } ] },
    { "name": "Back", "id": "back", "components": [ { "type": "Button",
        "onClick": [ { "target": "#root:LosePanel", "call": "BackToGarage" } ] } ] } ] })";
}

// A scene of the wallet, a reward handler and the ad service (which stays across scenes), plus
// whatever the test adds.
inline std::string CareerScene(const std::string& extraObjects = "") {
    // The extra text lands directly behind the last object, so it must begin with a comma, as in
    // ", { ... }"; the empty default leaves the list valid.
    return R"({ "objects": [
  { "name": "Flow", "id": "flow", "components": [
      { "type": "SceneLoaderSystem" },
      { "type": "MoneyService", "_totalMoneyKey": "Money", "_uiMoney": [] },
      { "type": "RewardHandler", "_service": "#flow:MoneyService" } ] },
  { "name": "Ads", "components": [ { "type": "AdManager" } ] })" +
           extraObjects + "\n] }";
}

// The helpers that use the world or the content library need Boot() to have run; WriteAsset() and
// the catalog work before it.
class CareerFixture : public EngineFixture {
  protected:
    CareerFixture() : EngineFixture("cardrive-career-") {
        std::filesystem::create_directories(Root() / "assets");
        // The flag is static and would otherwise carry over from an earlier test in the same
        // process.
        GameBehavior::IsInMission = false;
        WriteAsset("templates/mission.json", MissionTemplate());
        WriteAsset("templates/win_panel.json", WinPanelTemplate());
        WriteAsset("templates/lose_panel.json", LosePanelTemplate());
        // Two entries share _type 0 (100 and 50, together 150) and one has _type 1, so the record
        // covers both a repeated and a differing type.
        WriteAsset("data/reward.json",
                   R"({ "record": "RewardContainer", "_rewards": [ { "_type": 0, "_data": 100 },
                        { "_type": 0, "_data": 50 }, { "_type": 1, "_data": 2 } ] })");
        WriteAsset("scenes/Carier.json", CareerScene());
        WriteAsset("scenes/Garage.json", CareerScene());
        // These keys are the names the mission template uses for its panels and reward, so
        // renaming one here means renaming it there too.
        catalog = {{"Carier0_0", "templates/mission.json"},
                   {"career/win_panel", "templates/win_panel.json"},
                   {"career/lose_panel", "templates/lose_panel.json"},
                   {"career/reward", "data/reward.json"}};
    }

    ~CareerFixture() override {
        // The engine stops while this fixture's members still exist: the restart callback given to
        // missions captures the fixture and writes to its counter. The flag is cleared afterwards,
        // so whatever shutdown leaves in it does not reach the next test.
        ShutDown();
        GameBehavior::IsInMission = false;
    }

    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = Root() / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        // An existing file is replaced, which is how tests override the defaults. The temporary
        // stream closes at the end of the statement, so the text is written out before anything
        // reads it.
        std::ofstream(path) << text;
    }

    // Writes the project (scenes "Carier" and "Garage" plus any under scenes/<Name>.json) and
    // the catalog, starts the engine and loads the first scene.
    void Boot(const std::string& firstScene = "Carier",
              const std::vector<std::string>& moreScenes = {}) {
        std::string list = R"("Carier": "scenes/Carier.json", "Garage": "scenes/Garage.json")";
        // A further scene "City" becomes "City": "scenes/City.json". Only the entry is made here;
        // the test must have written that file itself under exactly this name.
        for (const auto& s : moreScenes) list += ", \"" + s + "\": \"scenes/" + s + ".json\"";
        // The project's startScene stays Carier whatever firstScene says; the scene to open goes
        // to StartEngine() separately.
        WriteAsset("project.json", R"({ "packageId": "com.example.test", "fixedDeltaTime": 0.02,
            "qualityLevels": [ { "name": "Low" }, { "name": "Medium" } ],
            "startScene": "Carier", "scenes": {)" +
                                       list + "} }");
        std::string entries;
        // Entries keep the vector's order and repeated keys are not merged. Keys and paths are
        // pasted in unescaped, so they must not contain quotes or backslashes.
        for (const auto& [k, f] : catalog)
            entries += (entries.empty() ? "" : ", ") + ("\"" + k + "\": \"" + f + "\"");
        // Written without line breaks; CareerContentRulesTest relies on that when it expects an
        // error at catalog.json:1.
        WriteAsset("catalog.json", "{ \"assets\": {" + entries +
                                       "}, \"labels\": { \"_ring\": [], \"_material\": [] } }");

        GameEngine::Options options = EngineOptions();
        options.adsKey = "test-key";
        options.adTimings.cacheDelay = 0.05;
        // The registered names must equal the "type" strings in the JSON. They go into the options
        // before the start, since the scene is loaded by StartEngine().
        options.registerTypes = [](platform::TypeRegistry& types) {
            types.RegisterComponent<StandInSpawner>("StandInSpawner");
            types.RegisterComponent<BothWays>("BothWays");
        };
        StartEngine(options, firstScene);
        Frames(1);
    }

    // A stand-in for the player's car: a controller on an object tagged "Player".
    platform::VehicleController* MakeCar(const std::string& name = "Car") {
        platform::GameObject* car = world->CreateGameObject(name);
        // The tag, together with the controller, is what sets this object apart from the one
        // MakeStranger() returns.
        car->SetTag(PlayerTag);
        return car->AddComponent<platform::VehicleController>();
    }
    // Has neither the player's tag nor a vehicle controller, for checking how a mission treats an
    // object that is not the player's car.
    platform::GameObject* MakeStranger() {
        platform::GameObject* other = world->CreateGameObject("Stranger");
        return other;
    }

    // A fresh copy of a mission template from the catalog, not yet started.
    ParkignMission* CreateMission(const std::string& key = "Carier0_0") {
        auto prepared = content->PrepareTemplate(key);
        // The ASSERT macros return without a value and so cannot be used in a function with a
        // result; EXPECT records the failure with its reason and the next line leaves.
        EXPECT_TRUE(prepared) << prepared.error;
        if (!prepared) return nullptr;
        platform::GameObject* root = platform::Instantiate(*world, *prepared.value);
        // Null also comes back when the template's root has no ParkignMission, so callers have to
        // check.
        return root ? root->GetComponent<ParkignMission>() : nullptr;
    }
    // Creates and starts a mission with the scene's reward handler, counting restarts.
    ParkignMission* StartMission(platform::VehicleController* car,
                                 const std::string& resultKey = "CarierMissionResult00") {
        // Always plays the default mission, Carier0_0; the default result key ends in 00 for the
        // same chapter 0 and mission 0. Another result key changes where the result goes, not
        // which mission is played.
        ParkignMission* mission = CreateMission();
        if (!mission) return nullptr;
        // The handler is looked up in the current scene, so that scene needs the objects of
        // CareerScene().
        mission->Initilize(
            car, world->FindObjectOfType<RewardHandler>(), [this] { ++restarts; }, resultKey);
        return mission;
    }

    template <class T>
    T* In(ParkignMission* mission, const std::string& child) const {
        // Looks up by object name: In<Timer>(mission, "Clock") finds the clock, whose id is
        // "clock". A null mission, an unknown child and a missing component all give null.
        platform::GameObject* o = mission ? mission->gameObject().FindChild(child) : nullptr;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Root objects with this name that are not on their way out.
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (platform::GameObject* root : world->Roots()) {
            // A destroyed root can still be in the list until the world removes it; without the
            // second test, a panel that was just closed would be counted beside its successor.
            if (root->name() == name && !root->IsDestroyPending()) ++n;
        }
        return n;
    }
    platform::GameObject* LiveRoot(const std::string& name) const {
        // Takes the first match in the world's order, so when several live roots share a name,
        // CountRoots() is the way to notice.
        for (platform::GameObject* root : world->Roots()) {
            if (root->name() == name && !root->IsDestroyPending()) return root;
        }
        return nullptr;
    }
    bool Press(const std::string& path) {
        platform::GameObject* o = LiveRootPath(path);
        auto* b = o ? o->GetComponent<platform::Button>() : nullptr;
        // A missing button fails the test here, while a button that refuses the press only returns
        // false, so a test can expect the refusal.
        EXPECT_TRUE(b) << path;
        return b && b->Press();
    }
    // "Root/child/..." where Root is the first live root of that name.
    platform::GameObject* LiveRootPath(const std::string& path) const {
        const auto slash = path.find('/');
        platform::GameObject* root = LiveRoot(path.substr(0, slash));
        // For "WinPanel/Back" the slash is at 8, giving root "WinPanel" and child path "Back". A
        // path without a slash must return here: npos + 1 wraps to 0, and the whole path would
        // then be searched for below the root.
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }
    std::string TextAt(const std::string& path) const {
        platform::GameObject* o = LiveRootPath(path);
        auto* t = o ? o->GetComponent<platform::Text>() : nullptr;
        // The marker keeps a missing object apart from an empty text and shows the path in the
        // failed comparison.
        return t ? t->text() : "<no text at " + path + ">";
    }
    bool ActiveAt(const std::string& path) const {
        platform::GameObject* o = LiveRootPath(path);
        // A missing object reads as inactive, the same as one that is switched off.
        return o && o->activeSelf();
    }

    // Raised by the callback StartMission() passes on; it starts at 0 in each test because the
    // framework builds a new fixture for every one.
    int restarts = 0;
    // Pairs of catalog key and file path relative to the assets folder. Boot() reads them once, so
    // later changes do not reach catalog.json.
    std::vector<std::pair<std::string, std::string>> catalog;
};

}  // namespace cardrive::testing
