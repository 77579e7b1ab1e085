#pragma once

#include <optional>
#include <string>

namespace cardrive::app {

// What the command line asked for.
struct Options {
    bool headless = false;
    bool demo = false;
    bool checkContent = false;
    bool freshData = false;  // start from an empty data directory (tests)
    bool help = false;
    std::optional<int> frames;
    std::string assetsDir;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    int fps = 60;       // headless frames per second of game time
    std::string scene;  // the scene to go to after the start-up flow
    int width = 1280;
    int height = 720;
};

// Parses argv; on a bad option returns nullopt and sets error to a message naming it.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace cardrive::app
