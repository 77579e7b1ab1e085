#pragma once
// The game started at one window size, with the interface's font loaded so texts can be measured:
// what every layout check needs (the garage's screens, the pause panels, the driving hud).
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "GameEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"

namespace cardrive::platform::testing {

// The two common window sizes and the shapes a player can drag the window to: the smallest,
// nearly square, very wide, wide and short.
inline constexpr std::array<std::pair<int, int>, 6> kWindowShapes{
    {{1280, 720}, {1920, 1080}, {960, 540}, {1024, 768}, {2560, 1080}, {1600, 540}}};

// One scene at one window size, the case of a driving-scene layout check.
struct SceneAtSize {
    const char* scene;
    int width, height;
};
inline void PrintTo(const SceneAtSize& c, std::ostream* os) {
    *os << c.scene << "At" << c.width << "x" << c.height;
}
inline std::vector<SceneAtSize> AtEveryWindowShape(std::initializer_list<const char*> scenes) {
    std::vector<SceneAtSize> cases;
    for (const char* scene : scenes)
        for (auto [w, h] : kWindowShapes) cases.push_back({scene, w, h});
    return cases;
}
inline std::string CaseName(const ::testing::TestParamInfo<SceneAtSize>& info) {
    return std::string(info.param.scene) + "At" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

// The font the window draws the interface with, to measure texts as they are drawn.
inline constexpr const char* kInterfaceFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

template <class Case>
class LayoutFixture : public ::testing::TestWithParam<Case> {
  protected:
    // Skips the test when the font is missing: without it no text can be measured.
    void StartGame(int width, int height, double adCacheDelay) {
        std::random_device rd;
        _data =
            std::filesystem::temp_directory_path() / ("cardrive-layout-" + std::to_string(rd()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _data.string();
        options.probeUrl = "";
        options.width = width;
        options.height = height;
        options.adTimings.cacheDelay = adCacheDelay;
        _game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(_game->IsReady());
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        _font = std::filesystem::exists(kInterfaceFont)
                    ? io.Fonts->AddFontFromFileTTF(kInterfaceFont, 48.0f)
                    : nullptr;
        if (!_font) GTEST_SKIP() << "the game's font is not installed: " << kInterfaceFont;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        _game.reset();
        std::error_code ec;
        std::filesystem::remove_all(_data, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _game->world().RunFrame(1.0f / 60.0f);
    }
    // Frames with a moment of real time after each: scene cars and templates load on workers.
    void LoadingFrames(int n) {
        for (int i = 0; i < n; ++i) {
            _game->world().RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Until `done`, however slow the machine (up to about 25 s of frames and waits).
    template <class Done>
    bool LoadUntil(Done done) {
        LoadingFrames(2);
        for (int i = 0; i < 1500 && !done(); ++i) LoadingFrames(1);
        return done();
    }

    // Loads the scene and plays it until its loading overlay is gone (the car has come), and a
    // few frames more: the screen as the player first sees it, however slow the machine.
    bool EnterScene(const char* scene) {
        if (!_game->scenes().LoadSceneNow(scene)) return false;
        GameObject* overlay = _game->world().Find("Canvas/LoadingOverlay");
        if (!LoadUntil([&] { return !(overlay && overlay->activeSelf()); })) return false;
        LoadingFrames(10);
        return true;
    }

    std::unique_ptr<GameEngine> _game;
    ImFont* _font = nullptr;

  private:
    std::filesystem::path _data;
};

// A driving scene's layout at one window size, with no advert ever coming over it.
class SceneLayoutFixture : public LayoutFixture<SceneAtSize> {
  protected:
    void SetUp() override { StartGame(GetParam().width, GetParam().height, 1e9); }
};

}  // namespace cardrive::platform::testing
