// The panel a career mission ends on, won (stars, reward, the way on) or lost (try again, back
// to the garage), as the mission shows it over its scene, at the common window sizes and the
// shapes a player can drag the window to: its buttons clear of each other and of the hud, its
// parts on its panel, every text fitting its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "career/AbstractMissionRoot.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

struct ResultCase {
    bool won;
    int width, height;
};
void PrintTo(const ResultCase& c, std::ostream* os) {
    *os << (c.won ? "Won" : "Lost") << "At" << c.width << "x" << c.height;
}

class ResultPanelLayoutTest : public LayoutFixture<ResultCase> {
  protected:
    void SetUp() override {
        StartGame(GetParam().width, GetParam().height, 1e9);  // no ad comes over the panel
    }
};

TEST_P(ResultPanelLayoutTest, ThePanelIsWholeAndClearOfTheHud) {
    World& world = _game->world();
    ASSERT_TRUE(_game->scenes().LoadSceneNow("Carier"));
    auto* mission = world.FindObjectOfType<AbstractMissionRoot>();
    auto ready = [&] {
        GameObject* overlay = world.Find("Canvas/LoadingOverlay");
        mission = world.FindObjectOfType<AbstractMissionRoot>();
        return mission && !(overlay && overlay->activeSelf());
    };
    ASSERT_TRUE(LoadUntil(ready)) << "the mission never came";
    LoadingFrames(10);
    if (GetParam().won)
        mission->SpawnWinPanel();
    else
        mission->SpawnLosePanel();
    Frames(30);
    GameObject* panel = world.Find(GetParam().won ? "WinPanel" : "LosePanel");
    ASSERT_TRUE(panel && panel->ActiveInHierarchy()) << "the mission showed no panel";
    for (const std::string& problem : FindLayoutProblems(world, *_font)) ADD_FAILURE() << problem;
}

std::vector<ResultCase> Cases() {
    std::vector<ResultCase> cases;
    for (bool won : {true, false})
        for (auto [w, h] : kWindowShapes) cases.push_back({won, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Career, ResultPanelLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ResultCase>& info) {
                             return std::string(info.param.won ? "Won" : "Lost") + "At" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cardrive::platform::testing
