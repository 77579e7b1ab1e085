// Engine core costs: a frame of many updating objects, routines, object churn.
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

namespace {

// At the 1/60 s step used here, each update adds about 0.83 to angle, enough to read the world's
// clock and write a field.
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override { angle += world().time().deltaTime * 50.0f; }
};

// Loop never returns, so a routine started from it stays pending for the whole run; Once ends
// after a single resume.
struct Waiter : Component {
    int resumes = 0;
    Routine Loop() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
    // The count comes after the await, so it rises only when a later resume finishes the routine.
    Routine Once() {
        co_await NextFrame{};
        ++resumes;
    }
};

void BM_Frame1000UpdatingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) world.CreateGameObject("o")->AddComponent<Spinner>();
    // The objects' first frame runs here, outside the timing.
    world.RunFrame(1.0f / 60.0f);
    for (auto _ : state) world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Frame1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_Resume10000Routines(benchmark::State& state) {
    World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Waiter>();
    // All 10000 routines share one host and add to the same counter.
    for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Loop());
    for (auto _ : state) world.RunFrame(1.0f / 60.0f);
}
BENCHMARK(BM_Resume10000Routines)->Unit(benchmark::kMicrosecond);

void BM_StartAndFinish10000Routines(benchmark::State& state) {
    World world;
    auto* host = world.CreateGameObject("host")->AddComponent<Waiter>();
    for (auto _ : state) {
        // Starting is timed together with the frame that follows.
        for (int i = 0; i < 10000; ++i) host->StartRoutine(host->Once());
        world.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_StartAndFinish10000Routines)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroy120Objects(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        GameObject* root = world.CreateGameObject("strip");
        for (int i = 0; i < 120; ++i) {
            world.CreateGameObject("slot", &root->transform())->AddComponent<Spinner>();
        }
        world.Destroy(root);
        // Destroy leaves its work to the end of a frame, so this frame belongs in the timing; each
        // iteration makes 121 objects, root included.
        world.RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CreateAndDestroy120Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
