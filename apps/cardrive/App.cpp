#include "App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AllGameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"

namespace cardrive::app {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
}

std::string DefaultAssetsDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An installed layout first: assets/ beside the executable.
    const fs::path beside = fs::path(argv0).parent_path() / "assets";
    if (fs::exists(beside / "project.json", ec)) return beside.string();
    return CARDRIVE_DEFAULT_ASSETS;
}

App::App(Options options) : _options(std::move(options)) {}

App::~App() { ShutDown(); }

bool App::SetUp() {
    using namespace platform;
    _types = std::make_unique<TypeRegistry>();
    RegisterPlatformTypes(*_types);
    RegisterAllGameTypes(*_types);

    std::string error;
    _content = ContentLibrary::Open(_options.assetsDir, *_types, error);
    if (!_content) {
        Log::Error(error);
        return false;
    }

    std::string dataDir = _options.dataDir.empty() ? DefaultDataDirectory() : _options.dataDir;
    if (_options.freshData) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    PreferencesStore::Options prefsOptions;
    prefsOptions.directory = dataDir;
    _prefs = std::make_unique<PreferencesStore>(prefsOptions);
    if (!_prefs->RestoreNotice().empty()) Log::Warning(_prefs->RestoreNotice());

    _world = std::make_unique<World>();
    _world->time().fixedDeltaTime =
        static_cast<float>(_content->SettingNumber("fixedDeltaTime", 0.02));
    _world->services().prefs = _prefs.get();
    _world->services().types = _types.get();
    _assets = std::make_unique<AssetSystem>(*_world, *_content);
    _world->services().assets = _assets.get();
    _scenes = static_cast<SceneManager*>(
        _world->AddSystem(std::make_unique<SceneManager>(*_world, *_content)));
    _world->services().scenes = _scenes;

    const std::string start = _content->Setting("startScene", "Start");
    if (!_scenes->LoadSceneNow(start)) {
        Log::Error("the start scene '" + start + "' could not be loaded");
        return false;
    }
    return true;
}

int App::Run() {
    if (_options.checkContent) {
        platform::TypeRegistry types;
        platform::RegisterPlatformTypes(types);
        RegisterAllGameTypes(types);
        const auto report = platform::CheckContent(_options.assetsDir, types);
        std::fputs(report.Text().c_str(), stdout);
        return report.Ok() ? 0 : 1;
    }
    if (!SetUp()) return 1;
    if (!_options.script.empty()) return RunScriptFile(_options.script, _options.script);
    if (_options.demo) {
        const std::string demo = _options.assetsDir + "/demo.script";
        return RunScriptFile(demo, "demo tour");
    }
    if (_options.headless || _options.frames) {
        return RunHeadlessFrames(_options.frames.value_or(600));
    }
    return RunWindowed();
}

int App::RunHeadlessFrames(int frames) {
    for (int i = 0; i < frames; ++i) _world->RunFrame(kHeadlessFrame);
    platform::Log::Info("ran " + std::to_string(frames) + " frames; active scene '" +
                        _scenes->ActiveSceneName() + "'");
    return 0;
}

int App::RunScriptFile(const std::string& path, const std::string& displayName) {
    std::ifstream in(path);
    if (!in) {
        platform::Log::Error("cannot read the script '" + path + "'");
        return 2;
    }
    (void)displayName;
    platform::Log::Error("scripts are not available yet");
    return 2;
}

int App::RunWindowed() {
    platform::Log::Warning("no window yet: running headless for 10 seconds of game time");
    return RunHeadlessFrames(600);
}

void App::ShutDown() {
    if (_world) {
        _world.reset();
    }
    _assets.reset();
    if (_prefs && !_prefs->Close()) {
        platform::Log::Error("saving progress at exit failed: see the messages above");
    }
    _prefs.reset();
}

}  // namespace cardrive::app
