// The city with the player's car driving: a headless frame (physics, the driving style, the
// distance counted and paid, the route guide's query and line), the route guide's path query
// alone, and the windowed frame at 1280x720 at each quality level (drawn by whatever OpenGL the
// machine has; skipped without a context). The car circles on the drift plaza with its throttle
// held, so it keeps driving for as long as the benchmark runs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "city/MissionFinder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/window/WindowHost.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

constexpr float kFrame = 1.0f / 60.0f;

struct City {
    explicit City(bool window) {
        Log::SetMinimumLevel(LogLevel::Warning);
        GameEngine::Options options = BenchEngineOptions(data);
        options.width = 1280;
        options.height = 720;
        options.window = window;
        engine = std::make_unique<GameEngine>(options);
        if (engine->IsReady()) world = &engine->world();
    }
    ~City() {
        windowHost.reset();
        engine.reset();
    }
    bool OpenWindow(std::string& error) {
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.hidden = true;
        options.vsync = false;
        options.audio = false;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        windowHost = WindowHost::Open(*world, options, error);
        if (windowHost) windowHost->AttachToFrames();
        return windowHost != nullptr;
    }
    // The city loaded, the car on the plaza circling and counting, the route guide on.
    bool Drive(std::string& why) {
        if (!world) return why = "the game's data did not open", false;
        if (!engine->scenes().LoadSceneNow("City"))
            return why = "the City scene did not load", false;
        for (int i = 0; i < 600 && !Car(); ++i) Frame();
        VehicleController* car = Car();
        if (!car) return why = "no car was delivered", false;
        car->Teleport({-22.0f, 0.05f, -30.0f}, glm::quat(1, 0, 0, 0), 30.0f);
        PlayerInput::Of(*world)->Hold(VehicleInputs{.throttle = 0.35f, .steer = 0.6f});
        world->Find("RouteGuide")->GetComponent<MissionFinder>()->TogglePath(true);
        for (int i = 0; i < 180; ++i) Frame();  // the counting starts a second into the style
        return true;
    }
    VehicleController* Car() {
        GameObject* car = world->FindWithTag("Player");
        return car ? car->GetComponent<VehicleController>() : nullptr;
    }
    void Frame() {
        if (windowHost) windowHost->PumpEvents();
        world->RunFrame(kFrame);
        if (windowHost) windowHost->Present();
    }

    ScratchDir data{"cardrive-bench-city-"};
    std::unique_ptr<GameEngine> engine;
    World* world = nullptr;
    std::unique_ptr<WindowHost> windowHost;
};

void BM_CityFrameDriving(benchmark::State& state) {
    City city(false);
    std::string why;
    if (!city.Drive(why)) return state.SkipWithError(why.c_str());
    for (auto _ : state) city.Frame();
    state.counters["DriveCount_m"] = city.engine->prefs().GetFloat("DriveCount", 0.0f) * 1000.0;
}
BENCHMARK(BM_CityFrameDriving)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RouteQuery(benchmark::State& state) {
    City city(false);
    std::string why;
    if (!city.Drive(why)) return state.SkipWithError(why.c_str());
    auto* roads = city.world->Find("Roads")->GetComponent<NavMeshSurface>();
    roads->WaitUntilBuilt();
    NavMeshPath path;
    path.corners.reserve(256);
    // From the south-west corner of the town to the far side: the longest routes it serves.
    for (auto _ : state) {
        roads->CalculatePath({-210, 0, -200}, {126, 0, 180}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
}
BENCHMARK(BM_RouteQuery)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CityWindowFrame(benchmark::State& state) {
    City city(true);
    std::string error;
    if (!city.world || !city.OpenWindow(error))
        return state.SkipWithError(("no OpenGL context: " + error).c_str());
    std::string why;
    if (!city.Drive(why)) return state.SkipWithError(why.c_str());
    RenderSystem::Of(*city.world).quality().SetQualityLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) city.Frame();
    TimeWindowFrames(state, [&] { city.Frame(); });
    state.counters["drawCalls"] = city.windowHost->stats().drawCalls;
    state.SetLabel(RenderSystem::Of(*city.world).quality().Current().name);
}
BENCHMARK(BM_CityWindowFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
