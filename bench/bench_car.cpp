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

#include "GameEngine.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PreferencesStore.h"
#include "tuning/CarTuneHandler.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

struct Garage {
    Garage() {
        std::random_device rd;
        dataDir =
            std::filesystem::temp_directory_path() / ("cardrive-bench-car-" + std::to_string(rd()));
        RegisterEveryType(types);
        content = std::make_unique<ContentLibrary>(CARDRIVE_ASSETS_DIR, types);
        PreferencesStore::Options options;
        options.directory = dataDir.string();
        prefs = std::make_unique<PreferencesStore>(options);
        world.services().prefs = prefs.get();
        world.services().types = &types;
        assets = std::make_unique<AssetSystem>(world, *content);
        world.services().assets = assets.get();
        // A car with a stored tune of every kind.
        for (const char* ch : {"r", "g", "b", "a"}) {
            prefs->SetFloat(std::string("BodyTune1") + ch, 0.3f);
            prefs->SetFloat(std::string("GlassTune1") + ch, 0.5f);
            prefs->SetFloat(std::string("NeonTune1") + ch, 1.0f);
        }
        prefs->SetInt("RingTuneIndex1", 3);
        prefs->SetInt("MaterialTuneIndex1", 2);
        car = content->PrepareTemplate("Car_1");
        rings = assets->LoadAllAsync("_ring");
        materials = assets->LoadAllAsync("_material");
        for (int i = 0; i < 5000 && !(rings->IsDone() && materials->IsDone()); ++i) {
            world.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~Garage() {
        assets.reset();
        prefs->Close();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    bool Ready(std::string& why) const {
        if (!car)
            why = car.error;
        else if (!rings->Succeeded() || !materials->Succeeded())
            why = "the item lists did not load";
        return why.empty();
    }

    std::filesystem::path dataDir;
    TypeRegistry types;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<PreferencesStore> prefs;
    World world;
    std::unique_ptr<AssetSystem> assets;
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
