// Frames per second in the window at 1280x720, drawn by whatever OpenGL the machine has (Mesa's
// software renderer on these machines). Each frame is the windowed loop's: events, the world's
// frame with its drawing, and presenting. Scenes side by side, each at every quality level:
//   garage   - the garage scene from assets/, as the player sees it
//   showroom - a built scene: a car of bodies, wheels, glass and neon on a floor under a sun,
//              a route line, a minimap camera and a panel of widgets
// Skips (with a message) when no OpenGL context can be had.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowHost.h"

namespace {

using namespace cardrive::platform;
namespace fs = std::filesystem;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The game as the app composes it for a window, on a throw-away data directory. The showroom
// is built in the same engine, in an empty world.
struct Game {
    ScratchDir data{"cardrive-bench-window-"};
    std::unique_ptr<cardrive::GameEngine> engine;
    World* world = nullptr;
    std::unique_ptr<WindowHost> window;

    Game() {
        cardrive::GameEngine::Options options = BenchEngineOptions(data);
        options.width = kWidth;
        options.height = kHeight;
        options.window = true;
        engine = std::make_unique<cardrive::GameEngine>(options);
        if (engine->IsReady()) world = &engine->world();
    }

    ~Game() {
        window.reset();
        engine.reset();
    }

    bool OpenWindow(std::string& error) {
        if (!world) {
            error = "the game's data did not open";
            return false;
        }
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        options.audio = false;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        window = WindowHost::Open(*world, options, error);
        if (window) window->AttachToFrames();
        return window != nullptr;
    }
};

std::shared_ptr<Material> Paint(const char* shader, const Color& color) {
    auto m = std::make_shared<Material>(shader, shader);
    m->SetColor(color);
    return m;
}

void Mesh(World& world, const char* mesh, glm::vec3 at, glm::vec3 scale,
          std::shared_ptr<const Material> m, Transform* parent = nullptr) {
    GameObject* o = world.CreateGameObject(mesh, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMeshName(mesh);
    r->SetSharedMaterial(std::move(m));
}

void BuildShowroom(World& world) {
    GameObject* camera = world.CreateGameObject("Camera");
    camera->transform().SetPosition({3.5f, 2.2f, -6.0f});
    camera->transform().SetLocalEulerAngles({15, -30, 0});
    camera->AddComponent<Camera>();
    GameObject* sun = world.CreateGameObject("Sun");
    sun->transform().SetLocalEulerAngles({50, 30, 0});
    sun->AddComponent<Light>();
    Mesh(world, "plane", {0, 0, 0}, {60, 1, 60}, Paint("Lit", {0.45f, 0.45f, 0.48f, 1}));
    for (int i = 0; i < 8; ++i) {
        Mesh(world, "box", {-12.0f + 3.5f * static_cast<float>(i), 1.5f, 8}, {2, 3, 2},
             Paint("Lit", {0.6f, 0.55f, 0.5f, 1}));
    }
    GameObject* car = world.CreateGameObject("Car");
    auto paint = Paint("Body", {0.8f, 0.1f, 0.1f, 1});
    Mesh(world, "box", {0, 0.7f, 0}, {1.8f, 0.6f, 4.2f}, paint, &car->transform());
    Mesh(world, "box", {0, 1.2f, -0.2f}, {1.6f, 0.5f, 2.2f}, paint, &car->transform());
    Mesh(world, "box", {0, 1.2f, -0.2f}, {1.62f, 0.45f, 2.0f},
         Paint("Glass", {0.2f, 0.3f, 0.4f, 0.45f}), &car->transform());
    for (float x : {-0.9f, 0.9f}) {
        for (float z : {-1.4f, 1.4f}) {
            Mesh(world, "wheel", {x, 0.35f, z}, {0.3f, 0.7f, 0.7f},
                 Paint("Body", {0.1f, 0.1f, 0.1f, 1}), &car->transform());
        }
    }
    auto neon = std::make_shared<Material>("Neon", "Neon");
    neon->SetColor("_EmissionColor", {0.1f, 0.9f, 1.0f, 1});
    Mesh(world, "box", {0, 0.25f, 0}, {1.7f, 0.05f, 3.9f}, neon, &car->transform());

    auto* route = world.CreateGameObject("Route")->AddComponent<LineRenderer>();
    route->SetPositions({{0, 0.05f, 2}, {2, 0.05f, 6}, {6, 0.05f, 8}, {10, 0.05f, 14}});
    route->SetWidths(0.6f, 0.6f);
    route->SetColor({1, 0.8f, 0.1f, 1});
    GameObject* mapCamera = world.CreateGameObject("MinimapCamera");
    mapCamera->transform().SetPosition({0, 40, 0});
    mapCamera->transform().SetLocalEulerAngles({90, 0, 0});
    auto* map = mapCamera->AddComponent<Camera>();
    map->SetProjection(CameraProjection::Orthographic);
    map->SetOrthographicSize(20);
    map->SetTargetTexture("minimap");

    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto rect = [&](const char* name, glm::vec2 at, glm::vec2 size) {
        GameObject* o = world.CreateGameObject(name, &canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return o;
    };
    rect("Minimap", {1150, 450}, {500, 500})
        ->AddComponent<Image>()
        ->SetSprite(SpriteRef{"texture:minimap"});
    auto* money = rect("Money", {-1100, 600}, {500, 100})->AddComponent<Text>();
    money->SetText("125000");
    money->SetColor({1, 0.85f, 0.2f, 1});
    money->SetFontSize(56);
    for (int i = 0; i < 6; ++i) {
        GameObject* b = rect("Button", {-1100, 350 - 150 * static_cast<float>(i)}, {360, 120});
        b->AddComponent<Image>()->SetColor({0.15f, 0.35f, 0.8f, 1});
        b->AddComponent<Button>();
        auto* label = world.CreateGameObject("Label", &b->transform())->AddComponent<Text>();
        label->gameObject().AddComponent<RectTransform>()->SetSizeDelta({360, 120});
        label->SetText("Option " + std::to_string(i + 1));
        label->SetColor(Color::White());
        label->SetFontSize(48);
    }
    rect("Volume", {0, -600}, {800, 60})->AddComponent<Slider>()->SetValue(0.6f);
}

void BM_WindowFrame(benchmark::State& state, bool garage) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Game game;
    std::string error;
    if (!game.OpenWindow(error)) {
        state.SkipWithError(("no OpenGL context: " + error).c_str());
        return;
    }
    if (garage) {
        if (!game.engine->scenes().LoadSceneNow("Garage")) {
            state.SkipWithError("the Garage scene did not load");
            return;
        }
    } else {
        BuildShowroom(*game.world);
    }
    auto frame = [&] {
        game.window->PumpEvents();
        game.world->RunFrame(1.0f / 60.0f);
        game.window->Present();
    };
    // The garage's settings apply the stored quality level as they start, so the level under
    // test is set once they have.
    for (int i = 0; i < 5; ++i) frame();
    RenderSystem::Of(*game.world).quality().SetQualityLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 60; ++i) frame();  // models arrive, first uploads and targets
    TimeWindowFrames(state, frame);
    state.counters["drawCalls"] = game.window->stats().drawCalls;
    state.SetLabel(RenderSystem::Of(*game.world).quality().Current().name);
}

void Levels(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

BENCHMARK_CAPTURE(BM_WindowFrame, garage, true)->Apply(Levels);
BENCHMARK_CAPTURE(BM_WindowFrame, showroom, false)->Apply(Levels);

}  // namespace

BENCHMARK_MAIN();
