// Driving on the shipped content: a frame of the proving ground with the first car driving
// circles and every system of the game running headless, and one physics step of a scene the
// size of a city (the car, 200 static colliders, 50 props on bodies), the step alone and the
// frame around it. Heap allocations per iteration are counted on the main thread; a steady
// driving frame makes none.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "garage/CarSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "support/AllocationCounter.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

struct Driving {
    Driving() : engine(BenchEngineOptions(dataDir)), world(engine.world()) {
        if (!engine.scenes().LoadSceneNow("ProvingGround")) return;
        for (int i = 0; i < 5000 && !Car(); ++i) {
            world.RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!Car()) return;
        // Round and round the open asphalt, never reaching its edge.
        PlayerInput::Of(world)->Hold({0.5f, 0.0f, 0.35f, 0.0f});
        world.RunFrames(120, kFrame);
    }
    VehicleController* Car() const {
        auto* spawner = world.FindObjectOfType<CarSpawner>();
        return spawner ? spawner->currentCar() : nullptr;
    }

    // The city's load on the physics: buildings and lamp posts as static boxes in a grid
    // around the car, crates and bins resting on bodies among them.
    void AddCityLoad() {
        for (int i = 0; i < 200; ++i) {
            GameObject* o = world.CreateGameObject("Building" + std::to_string(i));
            o->transform().SetPosition({-140.0f + 20.0f * static_cast<float>(i % 15), 4.0f,
                                        -140.0f + 20.0f * static_cast<float>(i / 15)});
            o->AddComponent<BoxCollider>()->SetSize({8.0f, 8.0f, 8.0f});
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* o = world.CreateGameObject("Crate" + std::to_string(i));
            o->transform().SetPosition({-130.0f + 20.0f * static_cast<float>(i % 10), 0.5f,
                                        -125.0f + 20.0f * static_cast<float>(i / 10)});
            o->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
            o->AddComponent<Rigidbody>()->SetMass(20.0f);
        }
        world.RunFrames(60, kFrame);  // the props settle
    }

    ScratchDir dataDir{"cardrive-bench-driving-"};
    GameEngine engine;
    World& world;
};

void Finish(benchmark::State& state, long allocations, double budgetUs) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["budget_us"] = budgetUs;
    state.counters["frame_budget_us"] = kFrameBudgetUs;
}

void BM_ProvingGroundDrivingFrame(benchmark::State& state) {
    LogCapture quiet;
    Driving d;
    if (!d.Car()) return state.SkipWithError("the proving ground's car never came");
    long allocations = 0;
    for (auto _ : state) {
        cardrive::testing::AllocationCounter::Start();
        d.world.RunFrame(kFrame);
        allocations += cardrive::testing::AllocationCounter::Stop();
    }
    Finish(state, allocations, 250.0);
}
BENCHMARK(BM_ProvingGroundDrivingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A frame of exactly one fixed step: the car's own step, the simulation and its notices.
void BM_CityPhysicsStepFrame(benchmark::State& state) {
    LogCapture quiet;
    Driving d;
    if (!d.Car()) return state.SkipWithError("the proving ground's car never came");
    d.AddCityLoad();
    long allocations = 0;
    for (auto _ : state) {
        cardrive::testing::AllocationCounter::Start();
        d.world.RunFrame(d.world.time().fixedDeltaTime);
        allocations += cardrive::testing::AllocationCounter::Stop();
    }
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Of(d.world)->BodyCount());
    state.counters["statics"] =
        static_cast<double>(PhysicsWorld::Of(d.world)->StaticColliderCount());
    Finish(state, allocations, 100.0);
}
BENCHMARK(BM_CityPhysicsStepFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The simulation step alone (no component steps), the same scene.
void BM_CityPhysicsSimulationOnly(benchmark::State& state) {
    LogCapture quiet;
    Driving d;
    if (!d.Car()) return state.SkipWithError("the proving ground's car never came");
    d.AddCityLoad();
    PhysicsWorld* physics = PhysicsWorld::Of(d.world);
    const float dt = d.world.time().fixedDeltaTime;
    long allocations = 0;
    for (auto _ : state) {
        cardrive::testing::AllocationCounter::Start();
        physics->FixedStep(d.world, dt);
        allocations += cardrive::testing::AllocationCounter::Stop();
    }
    Finish(state, allocations, 100.0);
}
BENCHMARK(BM_CityPhysicsSimulationOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
