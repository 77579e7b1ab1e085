#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/LocalAdProvider.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {
class AppPlatform;
class AssetSystem;
class ContentLibrary;
class PreferencesStore;
class SceneManager;
class World;
}  // namespace cardrive::platform

namespace cardrive {

// Registers every platform and game type, as the loader, templates and content check need.
void RegisterEveryType(platform::TypeRegistry& types);

// The engine the game runs on, composed in one place: every type registered, the content,
// saved progress, the world with its services, and every frame system in the order the frame
// runs them. The app, the benchmarks and the whole-game tests all start the game this way.
class GameEngine {
  public:
    struct Options {
        std::string assetsDir;  // the content: project, catalog, scenes, templates, records
        std::string dataDir;    // the preferences store's directory; it must be given
        int width = 1280;
        int height = 720;
        // Composes the window's frame system after every other one, for a window to attach
        // to (WindowHost::AttachToFrames); headless engines have none.
        bool window = false;
        // Replace the project's and the environment's settings (tests: the probe empty, off).
        std::optional<std::string> probeUrl;
        std::optional<std::string> adsKey;
        platform::LocalAdProvider::Timing adTimings;
        // More types for the loader, after every game type (tests' own components).
        std::function<void(platform::TypeRegistry&)> registerTypes;
    };

    explicit GameEngine(Options options);
    // Tears down in dependency order: the world (and every component) before the assets and
    // the store it uses. The store's final save is reported by Close, or logged here.
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // False when the game's data could not be read; the reasons are logged.
    bool IsReady() const { return _world != nullptr; }
    // Loads the project's start scene; false (logged) when it failed.
    bool LoadStartScene();
    // Final save; false when it failed (logged as an error). Idempotent.
    bool Close();

    platform::TypeRegistry& types() { return _types; }
    platform::ContentLibrary& content() { return *_content; }
    platform::PreferencesStore& prefs() { return *_prefs; }
    platform::AssetSystem& assets() { return *_assets; }
    platform::World& world() { return *_world; }
    platform::SceneManager& scenes() { return *_scenes; }
    platform::AppPlatform& platform() { return *_platform; }
    platform::LocalAdProvider& ads() { return *_ads; }

  private:
    platform::TypeRegistry _types;
    std::unique_ptr<platform::ContentLibrary> _content;
    std::unique_ptr<platform::PreferencesStore> _prefs;
    std::unique_ptr<platform::AssetSystem> _assets;
    std::unique_ptr<platform::World> _world;
    platform::SceneManager* _scenes = nullptr;
    platform::AppPlatform* _platform = nullptr;
    platform::LocalAdProvider* _ads = nullptr;
    bool _closed = false;
};

}  // namespace cardrive
