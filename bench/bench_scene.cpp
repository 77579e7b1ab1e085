// A change of scene with the shipped content: building the garage scene (the game's own work,
// without the 200 ms the scene flow holds back), and the same plus the frames until its car
// has loaded and been announced. Counters report objects and asset handles alive after each
// change, which must stay flat however many changes there were.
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
#include "platform/scene/SceneManager.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

struct Game {
    Game()
        : engine(BenchEngineOptions(dataDir)),
          world(&engine.world()),
          scenes(&engine.scenes()),
          assets(&engine.assets()) {
        scenes->LoadSceneNow("Start");
    }
    // Runs frames, giving the asset worker a moment each, until the garage's car is out.
    bool UntilCar() {
        for (int i = 0; i < 5000; ++i) {
            if (world->FindWithTag("Player")) return true;
            world->RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    ScratchDir dataDir{"cardrive-bench-scene-"};
    GameEngine engine;
    World* world;
    SceneManager* scenes;
    AssetSystem* assets;
};

void Report(benchmark::State& state, Game& game) {
    state.counters["objects"] = static_cast<double>(game.world->ObjectCount());
    state.counters["handles"] = static_cast<double>(game.assets->LiveHandleCount());
}

void BM_BuildGarageScene(benchmark::State& state) {
    LogCapture quiet;
    Game game;
    for (auto _ : state) {
        if (!game.scenes->LoadSceneNow("Garage")) state.SkipWithError("the garage failed to load");
        game.world->RunFrame(1.0f / 60.0f);  // end-of-frame destruction of the old scene
    }
    Report(state, game);
}
BENCHMARK(BM_BuildGarageScene)->Unit(benchmark::kMillisecond);

void BM_GarageSceneUntilItsCarIsOut(benchmark::State& state) {
    LogCapture quiet;
    Game game;
    for (auto _ : state) {
        if (!game.scenes->LoadSceneNow("Garage") || !game.UntilCar()) {
            state.SkipWithError("the garage's car never came");
            break;
        }
    }
    Report(state, game);
}
BENCHMARK(BM_GarageSceneUntilItsCarIsOut)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
