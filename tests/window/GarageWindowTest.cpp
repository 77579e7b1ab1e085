// The real garage in a window: a person's click on a button's screen position does what the
// automation's click does, and the quality levels change how the garage is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "GameEngine.h"
#include "WindowFixture.h"
#include "platform/scene/SceneManager.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

class GarageWindow : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    std::unique_ptr<GameEngine> game;
    World* world = nullptr;
    std::unique_ptr<WindowHost> host;  // goes before the game it draws
    fs::path data;

    void SetUp() override {
        std::random_device rd;
        data = fs::temp_directory_path() / ("cardrive-garage-window-" + std::to_string(rd()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = data.string();
        options.probeUrl = "";
        options.window = true;
        game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(game->IsReady());
        world = &game->world();
        auto* scenes = &game->scenes();

        WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.hidden = true;
        window.audio = false;
        window.vsync = false;
        window.assetsDir = CARDRIVE_ASSETS_DIR;
        std::string error;
        host = WindowHost::Open(*world, window, error);
        if (!host) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
        host->AttachToFrames();
        ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
        Frames(60);  // the car arrives from its template
    }

    void TearDown() override {
        host.reset();
        game.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->PumpEvents();
            world->RunFrame(1.0f / 60.0f);
            host->Present();
        }
    }

    void Click(GameObject& widget) {
        const glm::vec3 p = widget.GetComponent<RectTransform>()->WorldPointAt({0.5f, 0.5f});
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(p.x);
            e.button.y = kHeight - 1 - static_cast<int>(p.y);
            SDL_PushEvent(&e);
        }
    }

    Picture Read() {
        Picture p;
        EXPECT_TRUE(host->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }
};

TEST_F(GarageWindow, ClickingThePaintButtonWhereItIsDrawnOpensTheColourShop) {
    GameObject* paint = world->Find("Canvas/TuneMenu/PaintButton");
    ASSERT_NE(paint, nullptr) << "the garage's paint button moved; update this test";
    ASSERT_EQ(world->Find("ColorShop"), nullptr);
    Click(*paint);
    Frames(10);
    GameObject* shop = world->Find("ColorShop");
    ASSERT_NE(shop, nullptr) << "the click did not reach the paint button";
    EXPECT_TRUE(shop->ActiveInHierarchy());
}

TEST_F(GarageWindow, TheQualityLevelsChangeHowTheGarageIsDrawn) {
    auto& quality = RenderSystem::Of(*world).quality();
    std::vector<Picture> pictures;
    std::vector<DrawStats> stats;
    for (int level = 0; level < static_cast<int>(quality.levels().size()); ++level) {
        quality.SetQualityLevel(level);
        Frames(2);
        pictures.push_back(Read());
        stats.push_back(host->stats());
    }
    for (std::size_t a = 0; a < pictures.size(); ++a) {
        for (std::size_t b = a + 1; b < pictures.size(); ++b) {
            SCOPED_TRACE(quality.levels()[a].name + " and " + quality.levels()[b].name);
            const bool same = stats[a].shadows == stats[b].shadows &&
                              stats[a].sceneWidth == stats[b].sceneWidth &&
                              stats[a].givenSamples == stats[b].givenSamples;
            // Levels that differ only in samples the driver rounds up to the same count look alike.
            if (!same) {
                EXPECT_GT(pictures[a].CountDifferent(pictures[b]), 200);
            }
        }
    }
}

}  // namespace
}  // namespace cardrive::platform::testing
