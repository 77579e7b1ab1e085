// The pause panel of each driving scene, open over the scene as a player sees it, at the common
// window sizes and the shapes a player can drag the window to: its buttons (Resume, Garage,
// Quit) do not overlap each other or anything else pressable, every text fits its box, and no
// screen of the scene is drawn over the panel's dimming.
// The garage's own panel is among the garage's screens (GarageLayoutTest).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

class PausePanelLayoutTest : public SceneLayoutFixture {};

TEST_P(PausePanelLayoutTest, ThePanelsButtonsAreClearOfEachOtherAndTheirTextsFit) {
    World& world = _game->world();
    ASSERT_TRUE(EnterScene(GetParam().scene)) << "the scene never finished loading";
    GameObject* pause = world.Find("Canvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->GetComponent<Button>()->Press());
    LoadingFrames(3);
    for (const char* name : {"ResumeButton", "GarageButton", "QuitButton"}) {
        GameObject* button = world.Find(std::string("Canvas/PausePanel/") + name);
        EXPECT_TRUE(button && button->ActiveInHierarchy()) << name << " is not on the panel";
    }
    for (const std::string& problem : FindLayoutProblems(world, *_font)) ADD_FAILURE() << problem;

    // The panel dims the whole hud: no screen of the scene is drawn over it (the career's clock
    // and stars once stayed bright above the dimming).
    const int panelOrder = world.Find("Canvas")->GetComponent<Canvas>()->sortingOrder();
    for (Canvas* canvas : UiSystem::Of(world).RootCanvases(world)) {
        if (!canvas->IsActiveAndEnabled() || canvas->sortingOrder() <= panelOrder) continue;
        std::vector<Image*> images;
        std::vector<Text*> texts;
        canvas->gameObject().GetComponentsInChildren(images);
        canvas->gameObject().GetComponentsInChildren(texts);
        for (Image* image : images) {
            EXPECT_FALSE(image->IsActiveAndEnabled())
                << image->gameObject().name() << " of " << canvas->gameObject().name()
                << " is drawn over the pause panel";
        }
        for (Text* text : texts) {
            EXPECT_FALSE(text->IsActiveAndEnabled() && !text->text().empty())
                << text->gameObject().name() << " of " << canvas->gameObject().name()
                << " is drawn over the pause panel";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    DrivingScenes, PausePanelLayoutTest,
    ::testing::ValuesIn(AtEveryWindowShape({"City", "Carier", "ProvingGround"})), CaseName);

}  // namespace
}  // namespace cardrive::platform::testing
