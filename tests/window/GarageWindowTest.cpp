// The real garage in a window: a person's click on a button's screen position does what the
// automation's click does, and the quality levels change how the garage is drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameEngine.h"
#include "WindowFixture.h"
#include "platform/scene/SceneManager.h"
#include "support/GameInWindow.h"

namespace cardrive::platform::testing {
namespace {

class GarageWindow : public ::testing::Test, protected cardrive::testing::GameInWindow {
  protected:
    GarageWindow() : GameInWindow("garage-window") {}

    World* world = nullptr;

    void SetUp() override {
        ASSERT_TRUE(StartGame());
        world = &game->world();
        std::string error;
        if (!OpenWindow(error)) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
        ASSERT_TRUE(game->scenes().LoadSceneNow("Garage"));
        Frames(60);  // the car arrives from its template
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
