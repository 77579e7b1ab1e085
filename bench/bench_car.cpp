// Creating a car of the shipped catalogue once its template and item lists are loaded: the bare
// copy of the template, and the copy with its stored tune applied (material, paint, glass, neon,
// rims), side by side. The tuned case is what the garage does at every car change.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "tuning/CarTuneHandler.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

struct Garage {
    Garage() : engine(BenchEngineOptions(dataDir)), world(engine.world()) {
        PreferencesStore& prefs = engine.prefs();
        // A car with a stored tune of every kind.
        for (const char* ch : {"r", "g", "b", "a"}) {
            prefs.SetFloat(std::string("BodyTune1") + ch, 0.3f);
            prefs.SetFloat(std::string("GlassTune1") + ch, 0.5f);
            prefs.SetFloat(std::string("NeonTune1") + ch, 1.0f);
        }
        prefs.SetInt("RingTuneIndex1", 3);
        prefs.SetInt("MaterialTuneIndex1", 2);
        car = engine.content().PrepareTemplate("Car_1");
        rings = engine.assets().LoadAllAsync("_ring");
        materials = engine.assets().LoadAllAsync("_material");
        for (int i = 0; i < 5000 && !(rings->IsDone() && materials->IsDone()); ++i) {
            world.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    bool Ready(std::string& why) const {
        if (!car)
            why = car.error;
        else if (!rings->Succeeded() || !materials->Succeeded())
            why = "the item lists did not load";
        return why.empty();
    }

    ScratchDir dataDir{"cardrive-bench-car-"};
    GameEngine engine;
    World& world;
    Prepared<ObjectTemplate> car;
    AssetHandle rings, materials;
};

void BM_CarBare(benchmark::State& state) {
    Garage g;
    std::string why;
    if (!g.Ready(why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) {
        GameObject* car = Instantiate(g.world, *g.car.value);
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        g.world.DestroyImmediate(car);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarBare)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CarWithTune(benchmark::State& state) {
    Garage g;
    std::string why;
    if (!g.Ready(why)) return state.SkipWithError(why.c_str());
    const ItemList rings = SortedItems(g.rings->Records(), "_ring");
    const ItemList materials = SortedItems(g.materials->Records(), "_material");
    for (auto _ : state) {
        GameObject* car = Instantiate(g.world, *g.car.value);
        auto* handler = car->GetComponent<CarTuneHandler>();
        // What the handler's load routine does once both lists are in.
        handler->_ring = rings;
        handler->_material = materials;
        handler->LoadTune();
        benchmark::DoNotOptimize(handler);
        state.PauseTiming();
        g.world.DestroyImmediate(car);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarWithTune)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
