#include "App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "AllGameTypes.h"
#include "ScriptRunner.h"
#include "platform/PlatformTypes.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Notice.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowHost.h"
#include "shell/SceneActivationDelay.h"

namespace cardrive::app {

using namespace cardrive::platform;

// Members are destroyed bottom-up: the world (and every component in it) goes before the
// asset system and the preferences store it uses, and those before the content they read.
struct App::Engine {
    TypeRegistry types;
    std::unique_ptr<ContentLibrary> content;
    std::unique_ptr<PreferencesStore> prefs;
    std::unique_ptr<AssetSystem> assets;
    std::unique_ptr<World> world;
    // Destroyed before the world: it detaches from the world's frames and takes its sound
    // device back.
    std::unique_ptr<WindowHost> window;
    std::string temporaryDataDir;  // removed at shut-down
};

std::string DefaultAssetsDir(const char*) {
    return CARDRIVE_DEFAULT_ASSETS;
}

App::App(Options options) : _options(std::move(options)) {}

App::~App() {
    ShutDown();
}

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultScreenshotFrames = 60;
// Told apart from other failures so that scripts/play can fall back to the headless demo.
constexpr int kNoWindowExitCode = 3;
// A stalled frame (a debugger, a dragged window) counts as this much game time at most.
constexpr float kLongestWindowFrame = 0.1f;

void RegisterEverything(TypeRegistry& types) {
    RegisterPlatformTypes(types);
    RegisterAllGameTypes(types);
}

}  // namespace

int App::Run() {
    if (_options.checkContent) {
        TypeRegistry types;
        RegisterEverything(types);
        ContentCheckReport report = CheckContent(_options.assetsDir, types);
        std::fputs(report.Text().c_str(), report.Ok() ? stdout : stderr);
        return report.Ok() ? 0 : 1;
    }
    if (!SetUp()) return 1;
    int code = 0;
    if (!_options.script.empty()) {
        code = RunScriptFile(_options.script, _options.script);
    } else if (_options.demo) {
        code = RunScriptFile((std::filesystem::path(_options.assetsDir) / "demo.script").string(),
                             "demo.script");
    } else if (!_options.screenshot.empty()) {
        code = RunScreenshot();
    } else if (_options.headless) {
        code = RunHeadlessFrames(_options.frames.value_or(kDefaultHeadlessFrames));
    } else {
        code = RunWindowed();
    }
    // After a script or the demo, --screenshot keeps the picture of where it ended.
    if (code == 0 && !_options.screenshot.empty() && (!_options.script.empty() || _options.demo)) {
        code = SaveScreenshot(_options.screenshot) ? 0 : 1;
    }
    ShutDown();
    return code;
}

bool App::SetUp() {
    _engine = std::make_unique<Engine>();
    Engine& e = *_engine;
    RegisterEverything(e.types);

    e.content = std::make_unique<ContentLibrary>(_options.assetsDir, e.types);
    if (!e.content->IsOpen()) {
        for (const std::string& error : e.content->OpenErrors()) Log::Error(error);
        Log::Error("cannot start: the game's data in '" + _options.assetsDir +
                   "' could not be read");
        return false;
    }

    PreferencesStore::Options prefsOptions;
    prefsOptions.directory = _options.dataDir.empty() ? DefaultDataDirectory() : _options.dataDir;
    if (_options.freshData && _options.dataDir.empty()) {
        Log::Error(
            "--fresh-data needs --data-dir: the player's own saved progress is never emptied");
        return false;
    }
    // The demo tours and buys on a save of its own, so a player's progress is never touched.
    if (_options.demo && _options.dataDir.empty()) {
        e.temporaryDataDir = (std::filesystem::temp_directory_path() /
                              ("cardrive-demo-" + std::to_string(::getpid())))
                                 .string();
        prefsOptions.directory = e.temporaryDataDir;
    }
    if (_options.freshData || !e.temporaryDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(prefsOptions.directory, ec);
    }
    e.prefs = std::make_unique<PreferencesStore>(prefsOptions);

    e.world = std::make_unique<World>();
    World& world = *e.world;
    world.time().fixedDeltaTime =
        static_cast<float>(e.content->SettingNumber("fixedDeltaTime", 0.02));
    world.services().prefs = e.prefs.get();
    world.services().types = &e.types;
    e.assets = std::make_unique<AssetSystem>(world, *e.content);
    world.services().assets = e.assets.get();

    world.AddSystem(std::make_unique<FlushMoments>(*e.prefs));
    auto* scenes = static_cast<SceneManager*>(
        world.AddSystem(std::make_unique<SceneManager>(world, *e.content)));
    world.services().scenes = scenes;
    AppConfig config = ResolveAppConfig([&](std::string_view key, std::string_view fallback) {
        return e.content->Setting(key, fallback);
    });
    auto* app = static_cast<AppPlatform*>(world.AddSystem(std::make_unique<AppPlatform>(config)));
    // Headless runs have no desktop to hand addresses to; they are recorded instead.
    if (_options.headless || !_options.script.empty() || _options.demo) {
        app->SetOpener([](const std::string& address) {
            Log::Info("would open " + address);
            return true;
        });
    }
    world.AddSystem(std::make_unique<LocalAdProvider>(world));
    // Every system is added here, so their order in each frame phase is this order; the
    // lookups by `Of` would otherwise create some of them wherever they are first used.
    world.AddSystem(std::make_unique<HttpClient>(world));
    SceneActivationDelay::Of(world);
    UiSystem::Of(world).SetScreenSize(world, _options.width, _options.height);
    RenderSystem::Of(world).Configure(*e.content);
    AudioSystem::Of(world).SetAssetsDirectory(_options.assetsDir);

    const std::string start = e.content->Setting("startScene", "Start");
    if (!scenes->LoadSceneNow(start)) {
        Log::Error("cannot start: the start scene '" + start + "' failed to load");
        return false;
    }
    // The store has logged the details with the file names; the player gets one line.
    if (!e.prefs->RestoreNotice().empty()) ShowNotice(world, e.prefs->RestoreNotice());
    return true;
}

int App::RunHeadlessFrames(int frames) {
    _engine->world->RunFrames(frames, kHeadlessFrame);
    return 0;
}

int App::RunScriptFile(const std::string& path, const std::string& displayName) {
    std::ifstream file(path);
    if (!file) {
        Log::Error("cannot read the script '" + path + "'");
        return ScriptError;
    }
    ScriptHost host;
    host.screenshot = [this](const std::string& target, std::string& error) {
        WindowHost* window = EnsureWindow(/*hidden=*/true, /*sound=*/false, error);
        if (!window) {
            error = "no OpenGL context to draw the screenshot in (" + error + ")";
            return false;
        }
        window->DrawNow();
        return window->SaveScreenshot(target, error);
    };
    return RunScript(*_engine->world, file, displayName, host);
}

WindowHost* App::EnsureWindow(bool hidden, bool sound, std::string& error) {
    Engine& e = *_engine;
    if (e.window) return e.window.get();
    WindowOptions options;
    options.width = _options.width;
    options.height = _options.height;
    options.hidden = hidden;
    options.audio = sound;
    options.assetsDir = _options.assetsDir;
    PreferencesStore* prefs = e.prefs.get();
    options.onFlush = [prefs] {
        if (prefs && !prefs->FlushNow())
            Log::Error("saving progress failed; the last good save stays on disk");
    };
    e.window = WindowHost::Open(*e.world, options, error);
    return e.window.get();
}

bool App::SaveScreenshot(const std::string& path) {
    std::string error;
    WindowHost* window = EnsureWindow(/*hidden=*/true, /*sound=*/false, error);
    if (!window) {
        Log::Error("cannot take the screenshot '" + path + "': no OpenGL context (" + error + ")");
        return false;
    }
    window->DrawNow();
    if (!window->SaveScreenshot(path, error)) {
        Log::Error(error);
        return false;
    }
    Log::Info("screenshot written to " + path);
    return true;
}

int App::RunScreenshot() {
    // Fixed frames, so the same command gives the same picture.
    std::string error;
    WindowHost* window = EnsureWindow(/*hidden=*/true, /*sound=*/!_options.headless, error);
    if (!window) {
        Log::Error("cannot take the screenshot '" + _options.screenshot + "': no OpenGL context (" +
                   error + ")");
        return 1;
    }
    window->AttachToFrames();
    const int frames = _options.frames.value_or(kDefaultScreenshotFrames);
    for (int i = 0; i < frames; ++i) {
        window->PumpEvents();
        _engine->world->RunFrame(kHeadlessFrame);
        window->Present();
    }
    return SaveScreenshot(_options.screenshot) ? 0 : 1;
}

int App::RunWindowed() {
    std::string error;
    WindowHost* window = EnsureWindow(/*hidden=*/false, /*sound=*/true, error);
    if (!window) {
        Log::Error("cannot open the game's window: " + error + " (--headless plays without one)");
        return kNoWindowExitCode;
    }
    window->AttachToFrames();
    Log::Info("playing on " + window->RendererName() +
              "; F3 frame times, F11 fullscreen, Escape quits");
    const std::optional<int> limit = _options.frames;
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; !limit || frame < *limit; ++frame) {
        if (!window->PumpEvents()) break;
        const auto now = std::chrono::steady_clock::now();
        const float dt =
            std::min(std::chrono::duration<float>(now - last).count(), kLongestWindowFrame);
        last = now;
        _engine->world->RunFrame(dt);
        window->Present();
    }
    return 0;
}

void App::ShutDown() {
    if (!_engine) return;
    Engine& e = *_engine;
    e.window.reset();
    if (e.world) {
        e.world->services().assets = nullptr;
        e.world.reset();
    }
    e.assets.reset();
    if (e.prefs && !e.prefs->Close()) {
        Log::Error("saving progress at exit failed; the last good save stays on disk");
    }
    e.prefs.reset();
    if (!e.temporaryDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(e.temporaryDataDir, ec);
    }
    _engine.reset();
}

}  // namespace cardrive::app
