// What idle objects cost a frame: the composed engine, headless, in the garage with its car out,
// plus N objects that have no per-frame component (each a mesh renderer, as a city's props and
// buildings are; a tenth are roots holding the other nine). No frame system may walk them all,
// so the frame costs the same with 0, 1,000, 10,000 or 100,000 of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

struct Garage {
    Garage() : engine(BenchEngineOptions(dataDir)), world(engine.world()) {}

    bool Ready() {
        if (!engine.IsReady() || !engine.scenes().LoadSceneNow("Garage")) return false;
        for (int i = 0; i < 5000; ++i) {
            if (world.FindWithTag("Player")) return true;
            world.RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    void AddIdleObjects(int count) {
        auto paint = std::make_shared<Material>("Lit", "Prop");
        Transform* block = nullptr;
        for (int i = 0; i < count; ++i) {
            GameObject* o = world.CreateGameObject(i % 10 == 0 ? "Block" : "Prop",
                                                   i % 10 == 0 ? nullptr : block);
            if (i % 10 == 0) block = &o->transform();
            o->transform().SetLocalPosition(
                {static_cast<float>(i % 100), 0.0f, static_cast<float>(i / 100)});
            auto* renderer = o->AddComponent<MeshRenderer>();
            renderer->SetMeshName("box");
            renderer->SetSharedMaterial(paint);
        }
    }

    ScratchDir dataDir{"cardrive-bench-idle-"};
    GameEngine engine;
    World& world;
};

void BM_HeadlessFrameWithIdleObjects(benchmark::State& state) {
    LogCapture quiet;
    Garage garage;
    if (!garage.Ready()) {
        state.SkipWithError("the garage's car never came");
        return;
    }
    garage.AddIdleObjects(static_cast<int>(state.range(0)));
    garage.world.RunFrames(30, 1.0f / 60.0f);  // every Start has run, every list is warm
    for (auto _ : state) garage.world.RunFrame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(garage.world.ObjectCount());
}
BENCHMARK(BM_HeadlessFrameWithIdleObjects)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
