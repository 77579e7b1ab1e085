#pragma once

#include <memory>
#include <string>

#include "Options.h"

namespace cardrive::platform {
class WindowHost;
}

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
    // After the start-up flow, goes to the scene through the game's scene flow (`--scene`).
    bool EnterScene(const std::string& name);
    int RunHeadlessFrames(int frames);
    int RunScriptFile(const std::string& path, const std::string& displayName);
    int RunWindowed();
    int RunScreenshot();
    bool SaveScreenshot(const std::string& path);
    // The game's window, opened on first use; null with the reason when none can be had.
    platform::WindowHost* EnsureWindow(bool hidden, bool sound, std::string& error);
    // False when the final save failed.
    bool ShutDown();

    struct Engine;  // the world and its services, in the order they must be torn down
    Options _options;
    std::unique_ptr<Engine> _engine;
};

// The assets folder to use when none was given: beside the executable's source tree.
std::string DefaultAssetsDir(const char* argv0);

}  // namespace cardrive::app
