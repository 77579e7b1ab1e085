// A steady windowed frame of the shipped garage allocates nothing on the heap: events, the
// world's frame with the scene and UI drawn, and presenting, with the sound device open. Also
// with the frame-time overlay shown, with the pointer moving over the garage's buttons and with
// the colour panel open in the paint shop. The main thread's allocations are counted by
// replacing the global allocator for this test program; the GL driver's worker threads, the
// sound device's thread and everything that allocates through malloc (SDL, Dear ImGui's own
// buffers) are not what this watches.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "GameEngine.h"
#include "WindowFixture.h"
#include "platform/ads/AdSdk.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/GameBehavior.h"
#include "support/AllocationCounter.h"
#include "support/SdlEvents.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 120;

class WindowFrameAllocationTest;

// What a case does before the window settles, and before each counted frame.
struct WindowCase {
    const char* name;
    std::function<void(WindowFrameAllocationTest&)> prepare;
    std::function<void(WindowFrameAllocationTest&, int)> eachFrame;
    std::function<bool(WindowFrameAllocationTest&)> stillShown;  // the case held throughout
};
void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowFrameAllocationTest : public ::testing::TestWithParam<WindowCase> {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    std::unique_ptr<GameEngine> game;
    World* world = nullptr;
    std::unique_ptr<WindowHost> host;  // goes before the game it draws
    SceneManager* scenes = nullptr;
    fs::path data;
    SDL_Point pointerTarget{};

    // The game as the application starts it, in a hidden window with the sound device open.
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
        std::random_device rd;
        data = fs::temp_directory_path() /
               ("cardrive-window-alloc-" + std::to_string(rd()) + std::to_string(rd()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = data.string();
        options.probeUrl = "";
        options.window = true;
        game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(game->IsReady());
        world = &game->world();
        scenes = &game->scenes();
        GameBehavior::IsInMission = false;

        WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.hidden = true;
        window.audio = true;  // the tests run with SDL's dummy sound driver
        window.vsync = false;
        window.assetsDir = CARDRIVE_ASSETS_DIR;
        std::string error;
        host = WindowHost::Open(*world, window, error);
        if (!host) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
        host->AttachToFrames();
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
        ASSERT_TRUE(RunUntil([&] {
            return scenes->ActiveSceneName() == "Garage" && world->FindWithTag("Player");
        })) << "the start scene did not lead to the garage with its car";
        ASSERT_TRUE(RunUntil([&] { return AdSdk::Of(*world)->IsShowing(AdType::BannerTop); }));
        Frames(60);
    }

    void TearDown() override {
        host.reset();
        game.reset();
        std::error_code ec;
        if (!data.empty()) fs::remove_all(data, ec);
    }

    void Frame() {
        host->PumpEvents();
        world->RunFrame(kFrame);
        host->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames with a moment each for the workers, until the condition holds or time runs out.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // Window coordinates (pixels from the top left) of the middle of a widget; fails the test
    // when the garage has no such widget.
    bool WindowPoint(const char* path, SDL_Point& out) {
        GameObject* widget = world->Find(path);
        if (!widget || !widget->GetComponent<RectTransform>()) {
            ADD_FAILURE() << "the garage has no widget " << path << "; update this test";
            return false;
        }
        const glm::vec3 p = widget->GetComponent<RectTransform>()->WorldPointAt({0.5f, 0.5f});
        out = {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
        return true;
    }
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = host->WindowId();
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }
    void Click(const char* path) {
        SDL_Point at{};
        if (!WindowPoint(path, at)) return;
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
    }
    void Key(SDL_Keycode key) {
        cardrive::testing::PushKey(host->WindowId(), key);
    }

    Picture Read() {
        Picture p;
        EXPECT_TRUE(host->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    // Allocations on this thread over the counted frames; `eachFrame` runs before each.
    template <class EachFrame>
    int CountSteadyFrames(EachFrame eachFrame) {
        ::cardrive::testing::AllocationCounter::Start();
        for (int i = 0; i < kCountedFrames; ++i) {
            eachFrame(i);
            Frame();
        }
        return ::cardrive::testing::AllocationCounter::Stop();
    }
};

TEST_P(WindowFrameAllocationTest, SteadyDrawnFramesAllocateNothing) {
    const WindowCase& c = GetParam();
    if (c.prepare) {
        ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
    }
    Frames(30);  // whatever the case opened is drawn a few times before counting
    const int allocations = CountSteadyFrames([&](int i) {
        if (c.eachFrame) c.eachFrame(*this, i);
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(host->stats().drawCalls, 0) << "the scene was not drawn";
    if (c.stillShown) {
        EXPECT_TRUE(c.stillShown(*this));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Garage, WindowFrameAllocationTest,
    ::testing::Values(
        WindowCase{
            "CarOutWithTheBanner", nullptr, nullptr,
            [](WindowFrameAllocationTest& t) { return t.world->FindWithTag("Player") != nullptr; }},
        // F3 as the player presses it. Dear ImGui formats the overlay's text into its own
        // buffers, which come from malloc and are not counted here; what the overlay reads
        // from the game (profiler, quality level, draw stats) is.
        WindowCase{"FrameTimeOverlay", [](WindowFrameAllocationTest& t) { t.Key(SDLK_F3); },
                   nullptr,
                   [](WindowFrameAllocationTest& t) { return t.host->FrameTimeOverlayShown(); }},
        // The window hit-tests on every move: over the paint button, then off it, in turns.
        WindowCase{"PointerMovingOverTheButtons",
                   [](WindowFrameAllocationTest& t) {
                       t.WindowPoint("Canvas/TuneMenu/PaintButton", t.pointerTarget);
                       t.Mouse(SDL_MOUSEMOTION,
                               t.pointerTarget);  // the pointer has been here before
                       t.Frames(2);
                       t.Mouse(SDL_MOUSEMOTION, SDL_Point{2, 2});
                   },
                   [](WindowFrameAllocationTest& t, int frame) {
                       t.Mouse(SDL_MOUSEMOTION, frame % 2 == 0 ? t.pointerTarget : SDL_Point{2, 2});
                   },
                   nullptr},
        // The paint shop opened with a click, then a colour picked from its picker.
        WindowCase{"PaintShopPickingAColour",
                   [](WindowFrameAllocationTest& t) {
                       t.Click("Canvas/TuneMenu/PaintButton");
                       t.Frames(20);
                       const Picture before = t.Read();
                       t.Click("ColorShop/Panel/Picker");
                       t.Frames(5);
                       ASSERT_GT(t.Read().CountDifferent(before), 2000)
                           << "clicking the picker did not repaint the car";
                   },
                   nullptr,
                   [](WindowFrameAllocationTest& t) {
                       GameObject* picker = t.world->Find("ColorShop/Panel/Picker");
                       return picker && picker->ActiveInHierarchy();
                   }}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// What the garage does not show but a drive does: a route line in its object's space, glass,
// neon, a minimap camera drawing into a texture that an image shows, and a dropdown, a slider
// and a text. Names and labels are longer than a short string keeps inline, so a copy of one
// would show.
class BuiltSceneFrameAllocation : public WindowTest {};

TEST_F(BuiltSceneFrameAllocation, EveryKindOfDrawingAllocatesNothingInSteadyFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    host->AttachToFrames();
    AddLight({50.0f, 30.0f, 0.0f});
    AddCamera({0.0f, 3.0f, -8.0f}, 15.0f);
    AddMesh("Floor", "plane", {0, 0, 0}, {20, 1, 20}, Paint("Lit", {0.5f, 0.5f, 0.5f, 1}));
    AddMesh("Body", "box", {0, 0.7f, 0}, {1.8f, 0.6f, 4.0f}, Paint("Body", {0.8f, 0.1f, 0.1f, 1}));
    AddMesh("Glass", "box", {0, 1.2f, 0}, {1.6f, 0.4f, 2.0f},
            Paint("Glass", {0.2f, 0.3f, 0.4f, 0.45f}));
    auto neon = std::make_shared<Material>("Neon", "NeonUnderTheCarPaint");
    neon->SetColor("_EmissionColor", {0.1f, 0.9f, 1.0f, 1});
    AddMesh("Neon", "box", {0, 0.25f, 0}, {1.7f, 0.05f, 3.9f}, neon);
    GameObject* routeObject = world.CreateGameObject("Route");
    routeObject->transform().SetPosition({1.0f, 0.0f, 0.0f});
    auto* route = routeObject->AddComponent<LineRenderer>();
    route->SetUseWorldSpace(false);
    route->SetPositions({{0, 0.05f, 0}, {1, 0.05f, 3}, {3, 0.05f, 5}, {5, 0.05f, 9}});
    route->SetWidths(0.6f, 0.3f);
    route->SetColor({1, 0.8f, 0.1f, 1});
    Camera* map = AddCamera({0.0f, 40.0f, 0.0f}, 90.0f);
    map->SetProjection(CameraProjection::Orthographic);
    map->SetOrthographicSize(20);
    map->SetTargetTexture("minimap-seen-from-above");

    GameObject* canvas = AddCanvas();
    AddRect(canvas, "Minimap", {110, 50}, {80, 80})
        ->AddComponent<Image>()
        ->SetSprite(SpriteRef{"texture:minimap-seen-from-above"});
    auto* money = AddRect(canvas, "Money", {-100, 70}, {100, 30})->AddComponent<Text>();
    money->SetText("125000 and a text longer than inline");
    money->SetFontSize(20);
    AddRect(canvas, "Volume", {0, -70}, {160, 16})->AddComponent<Slider>()->SetValue(0.6f);
    auto* choice = AddRect(canvas, "Choice", {-100, 0}, {110, 24})->AddComponent<Dropdown>();
    choice->AddOptions({"the first rather long option", "the second rather long option"});
    choice->SetValue(1);

    for (int i = 0; i < 30; ++i) {
        host->PumpEvents();
        world.RunFrame(kFrame);
        host->Present();
    }
    ::cardrive::testing::AllocationCounter::Start();
    for (int i = 0; i < kCountedFrames; ++i) {
        host->PumpEvents();
        world.RunFrame(kFrame);
        host->Present();
    }
    EXPECT_EQ(::cardrive::testing::AllocationCounter::Stop(), 0);
    // Lit and glass and neon, its glow, the ribbon, and the minimap's own view of them.
    EXPECT_GE(host->stats().drawCalls, 8);
}

}  // namespace
}  // namespace cardrive::platform::testing
