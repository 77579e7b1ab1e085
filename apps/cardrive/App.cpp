#include "App.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "BackKey.h"
#include "CarCommands.h"
#include "GameEngine.h"
#include "PlayLoop.h"
#include "ScriptRunner.h"
#include "ScriptTokens.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsStartup.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/WindowHost.h"

namespace cardrive::app {

using namespace cardrive::platform;

// The window goes before the game engine: it detaches from the world's frames and takes its
// sound device back.
struct App::Engine {
    std::unique_ptr<GameEngine> game;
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
// The run itself went well, but what was played could not all be saved (a full disk, a
// read-only save folder): told apart so that a caller never mistakes lost progress for success.
constexpr int kProgressNotSavedExitCode = 4;

}  // namespace

int App::Run() {
    if (_options.checkContent) {
        TypeRegistry types;
        RegisterEveryType(types);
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
    const bool saved = ShutDown();
    return code == 0 && !saved ? kProgressNotSavedExitCode : code;
}

bool App::SetUp() {
    _engine = std::make_unique<Engine>();
    Engine& e = *_engine;
    if (_options.freshData && _options.dataDir.empty()) {
        Log::Error(
            "--fresh-data needs --data-dir: the player's own saved progress is never emptied");
        return false;
    }
    GameEngine::Options options;
    options.assetsDir = _options.assetsDir;
    options.dataDir = _options.dataDir.empty() ? DefaultDataDirectory() : _options.dataDir;
    options.width = _options.width;
    options.height = _options.height;
    // The runs that draw every frame in a window (RunScreenshot, RunWindowed) attach one.
    options.window = _options.script.empty() && !_options.demo &&
                     (!_options.screenshot.empty() || !_options.headless);
    // The tour plays the same on any machine: without a connection the check's dialog would
    // stand over it, and nobody is there to answer it.
    if (_options.demo) options.probeUrl = "";
    // The demo tours and buys on a save of its own, so a player's progress is never touched.
    if (_options.demo && _options.dataDir.empty()) {
        e.temporaryDataDir = (std::filesystem::temp_directory_path() /
                              ("cardrive-demo-" + std::to_string(::getpid())))
                                 .string();
        options.dataDir = e.temporaryDataDir;
    }
    // Only the game's own files go: a --data-dir may hold anything else of the player's.
    if (_options.freshData || !e.temporaryDataDir.empty()) {
        std::string error;
        if (!RemovePrefsFiles(options.dataDir, error)) {
            Log::Error("--fresh-data: " + error);
            return false;
        }
    }
    e.game = std::make_unique<GameEngine>(options);
    if (!e.game->IsReady()) return false;
    // Headless runs have no desktop to hand addresses to; they are recorded instead.
    if (_options.headless || !_options.script.empty() || _options.demo) {
        e.game->platform().SetOpener([](const std::string& address) {
            Log::Info("would open " + address);
            return true;
        });
    }
    if (!e.game->LoadStartScene()) return false;
    return _options.scene.empty() || EnterScene(_options.scene);
}

bool App::EnterScene(const std::string& name) {
    World& world = _engine->game->world();
    SceneManager& scenes = _engine->game->scenes();
    const std::string start = scenes.ActiveSceneName();
    const float frame = 1.0f / static_cast<float>(_options.fps);
    const int patience = static_cast<int>(10.0f / frame);
    auto runUntil = [&](auto done) {
        for (int i = 0; i < patience && !done(); ++i) {
            world.RunFrame(frame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // loads run on workers
        }
        return done();
    };
    if (!runUntil([&] { return scenes.ActiveSceneName() != start; })) {
        Log::Error("--scene " + name + ": the start-up flow did not leave '" + start + "'");
        return false;
    }
    if (scenes.ActiveSceneName() == name) return true;
    const CarCommandResult result = LoadScene(world, {name});
    if (result.code != 0) {
        Log::Error("--scene " + name + ": " + result.message);
        return false;
    }
    if (!runUntil([&] { return scenes.ActiveSceneName() == name; })) {
        Log::Error("--scene " + name + ": the scene did not open (is it in project.json?)");
        return false;
    }
    return true;
}

int App::RunHeadlessFrames(int frames) {
    World& world = _engine->game->world();
    for (int i = 0; i < frames && !QuitAsked(world); ++i) {
        world.RunFrame(1.0f / static_cast<float>(_options.fps));
    }
    return 0;
}

int App::RunScriptFile(const std::string& path, const std::string& displayName) {
    std::string text;
    std::string error;
    if (!ReadScriptFile(path, text, error)) {
        Log::Error(error);
        return ScriptError;
    }
    std::istringstream file(text);
    ScriptHost host;
    host.frameSeconds = 1.0f / static_cast<float>(_options.fps);
    host.screenshot = [this](const std::string& target, std::string& error) {
        WindowHost* window = EnsureWindow(/*hidden=*/true, /*sound=*/false, error);
        if (!window) {
            error = "no OpenGL context to draw the screenshot in (" + error + ")";
            return false;
        }
        window->DrawNow();
        return window->SaveScreenshot(target, error);
    };
    return RunScript(_engine->game->world(), file, displayName, host);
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
    PreferencesStore* prefs = &e.game->prefs();
    // A failure is logged by the store and shown to the player by the save trouble notice.
    options.onFlush = [prefs] {
        if (prefs) prefs->FlushNow();
    };
    BindWindowKeys(options, e.game->world());
    e.window = WindowHost::Open(e.game->world(), options, error);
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
    for (int i = 0; i < frames && !QuitAsked(_engine->game->world()); ++i) {
        window->PumpEvents();
        _engine->game->world().RunFrame(kHeadlessFrame);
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
              "; F3 frame times, F11 fullscreen, Enter or Space skips an intro, Escape (or a "
              "pad's Start) leaves a screen or pauses; Quit on the pause panel or closing the "
              "window quits");
    PlayInWindow(_engine->game->world(), *window, _options.frames);
    return 0;
}

bool App::ShutDown() {
    if (!_engine) return true;
    Engine& e = *_engine;
    e.window.reset();
    const bool saved = !e.game || e.game->Close();  // logs a failed final save
    e.game.reset();
    if (!e.temporaryDataDir.empty()) {
        std::string ignored;
        RemovePrefsFiles(e.temporaryDataDir, ignored);
        std::error_code ec;
        std::filesystem::remove(e.temporaryDataDir, ec);  // only when nothing else is left in it
    }
    _engine.reset();
    return saved;
}

}  // namespace cardrive::app
