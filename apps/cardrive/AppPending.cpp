#include "App.h"

#include <cstdio>

// Start-up waits for the data loader; until then the game only answers --help.
namespace cardrive::app {
struct App::Engine {};
std::string DefaultAssetsDir(const char*) { return CARDRIVE_DEFAULT_ASSETS; }
App::App(Options options) : _options(std::move(options)) {}
App::~App() = default;
int App::Run() { return 0; }
}  // namespace cardrive::app
