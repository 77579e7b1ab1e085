#pragma once
// The game in a hidden window of its own, on a data folder of its own: for tests that play it
// through the window's events (clicks, keys, taps) as a player would.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "GameEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/WindowHost.h"
#include "support/HiddenWindow.h"

namespace cardrive::testing {

class GameInWindow {
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    explicit GameInWindow(const std::string& name)
        : data(std::filesystem::temp_directory_path() /
               ("cardrive-" + name + "-" + std::to_string(std::random_device{}()))) {}
    ~GameInWindow() {
        host.reset();  // goes before the game it draws
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // The engine with a window to draw in; `adCacheDelay` when set (1e9: no advert ever comes).
    bool StartGame(std::optional<double> adCacheDelay = std::nullopt) {
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = data.string();
        options.probeUrl = "";
        options.window = true;
        if (adCacheDelay) options.adTimings.cacheDelay = *adCacheDelay;
        game = std::make_unique<GameEngine>(options);
        return game->IsReady();
    }
    // The hidden window, drawing every frame; false with `error` without OpenGL 3.3 here.
    // `configure` adds to the window's options (the game's own key wiring, say).
    bool OpenWindow(std::string& error,
                    const std::function<void(platform::WindowOptions&)>& configure = {}) {
        platform::WindowOptions window = HiddenWindowOptions(kWidth, kHeight);
        if (configure) configure(window);
        host = platform::WindowHost::Open(game->world(), window, error);
        if (!host) return false;
        host->AttachToFrames();
        return true;
    }

    platform::World& world() { return game->world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->PumpEvents();
            world().RunFrame(1.0f / 60.0f);
            host->Present();
        }
    }
    // A left click (down and up) at window point x, y from the top left.
    void ClickAt(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
    }
    // A click on the middle of a widget where it is drawn now.
    void Click(platform::GameObject& widget) {
        platform::UiSystem::Of(world()).UpdateLayout(world());
        const glm::vec3 p =
            widget.GetComponent<platform::RectTransform>()->WorldPointAt({0.5f, 0.5f});
        ClickAt(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    }

    std::filesystem::path data;
    std::unique_ptr<GameEngine> game;
    std::unique_ptr<platform::WindowHost> host;
};

}  // namespace cardrive::testing
