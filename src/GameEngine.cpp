/*
 * Builds the running game in one constructor and takes it apart again in a fixed order. Types come
 * first, then the content that reads them, the preferences store, and a world filled with services
 * and systems. That world becomes the engine's own only at the very end, so its presence means the
 * build finished. The scene, platform and ad pointers refer to systems the world owns and are good
 * only as long as it lives. Closing sends a last event to the game and then saves; the destructor
 * falls back on it when nobody has called it.
 */
#include "GameEngine.h"

#include "AllGameTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/PlayerInput.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/Model.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Notice.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowHost.h"
#include "settings/StoredQuality.h"
#include "shell/SaveTroubleNotice.h"
#include "shell/SceneActivationDelay.h"

namespace cardrive {

using namespace platform;

void RegisterEveryType(TypeRegistry& types) {
    RegisterPlatformTypes(types);
    RegisterAllGameTypes(types);
}

GameEngine::GameEngine(Options options) {
    RegisterEveryType(_types);
    // Extra types go in before the content library is built on this registry, so they are known by
    // the time it opens the data.
    if (options.registerTypes) options.registerTypes(_types);
    _content = std::make_unique<ContentLibrary>(options.assetsDir, _types);
    if (!_content->IsOpen()) {
        for (const std::string& error : _content->OpenErrors()) Log::Error(error);
        Log::Error("cannot start: the game's data in '" + options.assetsDir +
                   "' could not be read");
        // Leaves both the world and the store null: IsReady reports false, and the destructor's
        // Close returns at once with nothing to save.
        return;
    }
    PreferencesStore::Options prefsOptions;
    prefsOptions.directory = options.dataDir;
    _prefs = std::make_unique<PreferencesStore>(prefsOptions);

    auto world = std::make_unique<World>();
    world->time().fixedDeltaTime =
        static_cast<float>(_content->SettingNumber("fixedDeltaTime", 0.02));
    world->services().prefs = _prefs.get();
    world->services().types = &_types;
    _assets = std::make_unique<AssetSystem>(*world, *_content);
    world->services().assets = _assets.get();

    // Every system is added here, so their order in each frame phase is this order; `Of` only
    // looks a system up and names the one that is missing.
    world->AddSystem(std::make_unique<FlushMoments>(*_prefs));
    world->AddSystem(std::make_unique<SaveTroubleNotice>(*_prefs));
    _scenes = static_cast<SceneManager*>(
        world->AddSystem(std::make_unique<SceneManager>(*world, *_content)));
    world->services().scenes = _scenes;
    AppConfig config = ResolveAppConfig([&](std::string_view key, std::string_view fallback) {
        return _content->Setting(key, fallback);
    });
    // What counts is whether the option was given, not what it holds: an absent one keeps the
    // value resolved above.
    if (options.probeUrl) config.probeUrl = *options.probeUrl;
    if (options.adsKey) config.adsKey = *options.adsKey;
    _platform = static_cast<AppPlatform*>(world->AddSystem(std::make_unique<AppPlatform>(config)));
    _ads = static_cast<LocalAdProvider*>(
        world->AddSystem(std::make_unique<LocalAdProvider>(*world, options.adTimings)));
    world->AddSystem(std::make_unique<HttpClient>(*world));
    world->AddSystem(std::make_unique<PhysicsWorld>());
    world->AddSystem(std::make_unique<PlayerInput>());
    world->AddSystem(std::make_unique<SceneActivationDelay>());
    static_cast<UiSystem*>(world->AddSystem(std::make_unique<UiSystem>()))
        ->SetScreenSize(*world, options.width, options.height);
    auto render = std::make_unique<RenderSystem>();
    render->Configure(*_content);
    // The worker loads a car's or a mission's models with its template; the library outlives
    // the worker because the hook holds it.
    _assets->SetModelPreloader(
        [models = render->meshes().models()](const std::string& file) { models->Load(file); });
    // The preloader hook had to take its models first, as this move leaves `render` null.
    world->AddSystem(std::move(render));
    ApplyStoredQuality(*world);
    auto audio = std::make_unique<AudioSystem>();
    audio->SetAssetsDirectory(options.assetsDir);
    world->AddSystem(std::move(audio));
    if (options.window) world->AddSystem(WindowHost::CreateFrameSystem());
    // Only the pointer moves; the World stays at its address, so the references handed out above
    // still hold.
    _world = std::move(world);
}

GameEngine::~GameEngine() {
    // Code that runs while the world's objects are torn down finds null here, not an asset system
    // about to go.
    if (_world) _world->services().assets = nullptr;
    _world.reset();
    _assets.reset();
    // With the world gone no closing event is sent, only the save is made; for listeners to run,
    // Close must be called before destruction.
    Close();
}

// Call it only when IsReady is true, since a constructor that gave up leaves the scene manager
// null.
bool GameEngine::LoadStartScene() {
    const std::string start = _content->Setting("startScene", "Start");
    if (!_scenes->LoadSceneNow(start)) {
        Log::Error("cannot start: the start scene '" + start + "' failed to load");
        return false;
    }
    // The store has logged the details with the file names; the player gets one line.
    if (!_prefs->RestoreNotice().empty()) ShowNotice(*_world, _prefs->RestoreNotice());
    return true;
}

bool GameEngine::Close() {
    if (_closed || !_prefs) return true;
    // Set before the event, so a listener that calls Close again returns at once. Only the first
    // call saves and can report a failure.
    _closed = true;
    if (_world && _platform) {
        // Listeners are game code on live objects, as in a frame.
        World::CallbackScope scope(*_world);
        // Comes before the store closes, so that what listeners write now is part of the final
        // save.
        _platform->closing.Invoke();
    }
    if (_prefs->Close()) return true;
    // When only the save file is out of reach (read-only, immutable) the backup took it all.
    Log::Error("saving progress at exit failed (" + _prefs->SaveProblem() +
               (_prefs->UnsavedKeptInBackup()
                    ? "); what was played is kept in the backup and comes back at the next start"
                    : "); what was played since the last successful save is lost"));
    return false;
}

}  // namespace cardrive
