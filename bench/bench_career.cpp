// A career mission with the shipped content. Loading: the game's own work once the mission's
// template is in memory and the car is out — the template copied (alone, side by side with)
// the copy plus its start: the car placed at the spawn point and every service switched on. A
// frame: the career mission scene headless with the mission running and the car driving, side
// by side with the same scene before any mission has started.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "career/AbstractMissionRoot.h"
#include "career/CameraSweepEvent.h"
#include "career/MissionLoader.h"
#include "career/RewardHandler.h"
#include "garage/CarSpawner.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameBehavior.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

constexpr float kFrame = 1.0f / 60.0f;

// The career mission scene of chapter 2, mission 10 (the longest lane), its car out.
struct CareerScene {
    explicit CareerScene(bool startMission)
        : engine(BenchEngineOptions(dataDir)), world(engine.world()) {
        engine.prefs().SetInt("CurrentChapter", 2);
        engine.prefs().SetInt("CurrentMission", 9);
        mission = engine.content().PrepareTemplate("Carier2_9");
        engine.scenes().LoadSceneNow("Start");
        if (!startMission) {
            // The same scene without its mission: the starter is taken out before it runs.
            engine.scenes().LoadSceneNow("Carier");
            if (auto* starter = world.FindObjectOfType<MissionCarierStarter>())
                world.DestroyImmediate(&starter->gameObject());
        } else {
            engine.scenes().LoadSceneNow("Carier");
        }
        for (int i = 0; i < 5000 && !Car(); ++i) Frame(true);
        if (startMission) {
            for (int i = 0; i < 5000 && !GameBehavior::IsInMission; ++i) {
                if (auto* sweep = world.FindObjectOfType<CameraSweepEvent>()) sweep->Skip();
                Frame(true);
            }
        }
    }
    VehicleController* Car() const {
        auto* spawner = world.FindObjectOfType<CarSpawner>();
        return spawner ? spawner->currentCar() : nullptr;
    }
    void Frame(bool settle) {
        world.RunFrame(kFrame);
        if (settle) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    ScratchDir dataDir{"cardrive-bench-career-"};
    GameEngine engine;
    World& world;
    Prepared<ObjectTemplate> mission;
};

void BM_MissionTemplateCopy(benchmark::State& state) {
    LogCapture quiet;
    CareerScene scene(false);
    if (!scene.mission || !scene.Car()) return state.SkipWithError("no mission template or no car");
    for (auto _ : state) {
        GameObject* copy = Instantiate(scene.world, *scene.mission.value);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        scene.world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissionTemplateCopy)->Unit(benchmark::kMicrosecond);

void BM_MissionLoadCopyPlaceAndStart(benchmark::State& state) {
    LogCapture quiet;
    CareerScene scene(false);
    VehicleController* car = scene.Car();
    auto* rewards = scene.world.FindObjectOfType<RewardHandler>();
    if (!scene.mission || !car) return state.SkipWithError("no mission template or no car");
    for (auto _ : state) {
        GameObject* copy = Instantiate(scene.world, *scene.mission.value);
        auto* root = copy->GetComponent<AbstractMissionRoot>();
        root->Initilize(
            car, rewards, [] {}, "CarierMissionResult29");
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        root->DisableMission();
        scene.world.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MissionLoadCopyPlaceAndStart)->Unit(benchmark::kMicrosecond);

// The car rolls down the lane at walking pace, steering nowhere, as a careful driver would.
void DrivingFrames(benchmark::State& state, bool withMission) {
    LogCapture quiet;
    CareerScene scene(withMission);
    VehicleController* car = scene.Car();
    if (!car || (withMission && !GameBehavior::IsInMission))
        return state.SkipWithError("the mission did not start");
    PlayerInput* input = PlayerInput::Of(scene.world);
    if (input) input->Hold(VehicleInputs{0.15f, 0.0f, 0.0f, 0.0f});
    int frames = 0;
    for (auto _ : state) {
        scene.Frame(false);
        // Back to the start now and then, before the lane's end.
        if (++frames % 240 == 0) {
            state.PauseTiming();
            if (auto* spawn = scene.world.FindObjectOfType<SpawnPoint>())
                car->Teleport(spawn->transform().Position(), spawn->transform().Rotation(), 0.0f);
            state.ResumeTiming();
        }
    }
    state.counters["in_mission"] = GameBehavior::IsInMission ? 1 : 0;
}

void BM_CareerFrameNoMission(benchmark::State& state) {
    DrivingFrames(state, false);
}
BENCHMARK(BM_CareerFrameNoMission)->Unit(benchmark::kMicrosecond);

void BM_CareerFrameMissionRunning(benchmark::State& state) {
    DrivingFrames(state, true);
}
BENCHMARK(BM_CareerFrameMissionRunning)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
