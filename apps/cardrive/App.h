#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace cardrive::platform {
class World;
class TypeRegistry;
class ContentLibrary;
class PreferencesStore;
class AssetSystem;
class SceneManager;
}  // namespace cardrive::platform

namespace cardrive::app {

// The running game: its world and the engine services, set up from the options.
class App {
public:
    explicit App(Options options);
    ~App();

    // Returns the process exit code.
    int Run();

private:
    bool SetUp();
    int RunHeadlessFrames(int frames);
    int RunScriptFile(const std::string& path, const std::string& displayName);
    int RunWindowed();
    void ShutDown();

    Options _options;
    std::unique_ptr<platform::TypeRegistry> _types;
    std::unique_ptr<platform::ContentLibrary> _content;
    std::unique_ptr<platform::PreferencesStore> _prefs;
    std::unique_ptr<platform::World> _world;
    std::unique_ptr<platform::AssetSystem> _assets;
    platform::SceneManager* _scenes = nullptr;  // owned by the world as a frame system
};

// The assets folder to use when none was given: beside the executable's source tree.
std::string DefaultAssetsDir(const char* argv0);

}  // namespace cardrive::app
