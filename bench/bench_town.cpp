// A town block in the window at 1280x720, drawn by whatever OpenGL the machine has (Mesa's
// software renderer on these machines): 300 buildings on a grid of streets of road tiles with
// crossings, and 100 props (trees, lamps, cones, barriers, crates) along them, seen from a car's
// chase camera at street level. Reports frames per second and the draw calls of a frame, at Low
// and Medium quality. Skips when no OpenGL context can be had.
//   kit    - copies of the town kit's modelled pieces
//   boxes  - the same block of plain boxes and planes, one shaded colour each: the town as the
//            game could draw it before it had models, run side by side with an older build
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/window/WindowHost.h"

namespace {

using namespace cardrive::platform;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kCell = 12.0f;  // a road tile's side
constexpr int kCells = 30;      // the town is kCells x kCells cells
const std::string kKit = "models/city/kit.glb#";

// The size and colour of each piece drawn as a plain box, for the boxes town.
struct Block {
    const char* node;
    glm::vec3 size;
    Color color;
};
const Block kBlocks[] = {
    {"Road_Cross", {kCell, 0.1f, kCell}, {0.25f, 0.25f, 0.27f, 1}},
    {"Road_Straight", {kCell, 0.1f, kCell}, {0.27f, 0.27f, 0.29f, 1}},
    {"Building_Low", {10, 6, 10}, {0.7f, 0.62f, 0.5f, 1}},
    {"Building_Mid", {10, 14, 10}, {0.6f, 0.6f, 0.65f, 1}},
    {"Building_Tall", {10, 28, 10}, {0.5f, 0.55f, 0.62f, 1}},
    {"Building_Brick", {10, 10, 10}, {0.6f, 0.3f, 0.22f, 1}},
    {"Tree", {1.2f, 5, 1.2f}, {0.2f, 0.5f, 0.2f, 1}},
    {"Lamp", {0.2f, 5, 0.2f}, {0.3f, 0.3f, 0.3f, 1}},
    {"Cone", {0.4f, 0.7f, 0.4f}, {1, 0.45f, 0.1f, 1}},
    {"Barrier", {2, 1, 0.3f}, {0.9f, 0.9f, 0.9f, 1}},
    {"Crate", {1, 1, 1}, {0.6f, 0.45f, 0.25f, 1}},
};

// One shared material per colour, as authored scenes share them.
std::shared_ptr<Material> Paint(const Color& color) {
    static std::vector<std::shared_ptr<Material>> made;
    for (const auto& m : made)
        if (m->color() == color) return m;
    auto m = std::make_shared<Material>("Lit", "Lit");
    m->SetColor(color);
    made.push_back(m);
    return m;
}

void Piece(World& world, bool boxes, const std::string& node, glm::vec3 at, float yaw) {
    GameObject* o = world.CreateGameObject(node);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalEulerAngles({0, yaw, 0});
    auto* renderer = o->AddComponent<MeshRenderer>();
    if (!boxes) {
        renderer->SetMeshName(kKit + node);
        return;
    }
    for (const Block& block : kBlocks) {
        if (node != block.node) continue;
        o->transform().SetLocalPosition(at + glm::vec3(0, block.size.y / 2, 0));
        o->transform().SetLocalScale(block.size);
        renderer->SetMeshName("box");
        renderer->SetSharedMaterial(Paint(block.color));
    }
}

// Every third row and column of cells is a street; the cells between hold buildings, and the
// pavements of the streets hold the props.
void BuildTown(World& world, bool boxes) {
    const char* buildings[] = {"Building_Low", "Building_Mid", "Building_Tall", "Building_Brick"};
    const char* props[] = {"Tree", "Lamp", "Cone", "Barrier", "Crate"};
    int placedBuildings = 0, placedProps = 0;
    const float origin = -kCell * kCells / 2.0f;
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const glm::vec3 at{origin + (static_cast<float>(i) + 0.5f) * kCell, 0.0f,
                               origin + (static_cast<float>(j) + 0.5f) * kCell};
            const bool streetX = i % 3 == 0, streetZ = j % 3 == 0;
            if (streetX && streetZ) {
                Piece(world, boxes, "Road_Cross", at, 0);
            } else if (streetX || streetZ) {
                Piece(world, boxes, "Road_Straight", at, streetX ? 0.0f : 90.0f);
                if (placedProps < 100 && (i + j) % 2 == 0) {
                    const glm::vec3 side =
                        streetX ? glm::vec3(5.0f, 0.15f, 0) : glm::vec3(0, 0.15f, 5.0f);
                    Piece(world, boxes, props[placedProps % 5], at + side, 0);
                    ++placedProps;
                }
            } else if (placedBuildings < 300) {
                const int kind = (i * 7 + j * 13) % 4;
                Piece(world, boxes, buildings[kind], at, static_cast<float>(90 * ((i + j) % 4)));
                ++placedBuildings;
            }
        }
    }
    // The ground between the streets, under the buildings' plots.
    GameObject* ground = world.CreateGameObject("Ground");
    ground->transform().SetLocalPosition({0, -0.02f, 0});
    ground->transform().SetLocalScale({kCell * kCells, 1, kCell * kCells});
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetMeshName("plane");
    groundRenderer->SetSharedMaterial(Paint({0.42f, 0.42f, 0.43f, 1}));
    GameObject* camera = world.CreateGameObject("Camera");
    // Behind a car on a street near the middle, looking along it.
    camera->transform().SetPosition({origin + 15.5f * kCell - 1.5f, 2.4f, origin + 2.0f * kCell});
    camera->transform().SetLocalEulerAngles({8, 0, 0});
    auto* view = camera->AddComponent<Camera>();
    view->SetClearColor({0.55f, 0.7f, 0.85f, 1});
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({45, 35, 0});
    sun->AddComponent<Light>();
}

void BM_TownFrame(benchmark::State& state, bool boxes) {
    Log::SetMinimumLevel(LogLevel::Error);
    ScratchDir data{"cardrive-bench-town-"};
    cardrive::GameEngine::Options options = BenchEngineOptions(data);
    options.width = kWidth;
    options.height = kHeight;
    options.window = true;
    cardrive::GameEngine engine(options);
    if (!engine.IsReady()) {
        state.SkipWithError("the game's data did not open");
        return;
    }
    World& world = engine.world();
    WindowOptions windowOptions;
    windowOptions.width = kWidth;
    windowOptions.height = kHeight;
    windowOptions.hidden = true;
    windowOptions.vsync = false;
    windowOptions.audio = false;
    windowOptions.assetsDir = CARDRIVE_ASSETS_DIR;
    std::string error;
    auto window = WindowHost::Open(world, windowOptions, error);
    if (!window) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    window->AttachToFrames();
    BuildTown(world, boxes);
    RenderSystem::Of(world).quality().SetQualityLevel(static_cast<int>(state.range(0)));
    auto frame = [&] {
        window->PumpEvents();
        world.RunFrame(1.0f / 60.0f);
        window->Present();
    };
    for (int i = 0; i < 60; ++i) frame();  // models arrive, first uploads and targets
    // CARDRIVE_BENCH_SHOT=DIR keeps a picture of each variant there, to look at what is timed.
    if (const char* dir = std::getenv("CARDRIVE_BENCH_SHOT")) {
        std::string shotError;
        window->SaveScreenshot(std::string(dir) + "/town-" + (boxes ? "boxes-" : "kit-") +
                                   std::to_string(state.range(0)) + ".png",
                               shotError);
    }
    TimeWindowFrames(state, frame);
    state.counters["drawCalls"] = window->stats().drawCalls;
    state.SetLabel(RenderSystem::Of(world).quality().Current().name);
    window.reset();
}

void Levels(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

BENCHMARK_CAPTURE(BM_TownFrame, kit, false)->Apply(Levels);
BENCHMARK_CAPTURE(BM_TownFrame, boxes, true)->Apply(Levels);

}  // namespace

BENCHMARK_MAIN();
