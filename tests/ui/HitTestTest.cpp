/*
 * Checks which widget a screen point reaches and whether a simulated player may operate it. The
 * first fixture overlaps two buttons on a canvas where one unit is half a pixel, and the tests
 * probe points in pixels while changing widget state or canvas order. The later tests go through
 * PlayerActions, whose result converts to bool and carries a reason when the action is refused.
 * The last one has a listener destroy the panel that holds the pressed button.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/Slider.h"

namespace cardrive::platform {
namespace {

// Two buttons overlapping at the screen centre; the later sibling is drawn on top.
struct OverlappingButtons : ::testing::Test {
    testing::UiScene scene;
    Button* below = nullptr;
    Button* above = nullptr;
    int belowPresses = 0;
    int abovePresses = 0;

    void SetUp() override {
        below = scene.AddRect("Below", {0, 0}, {400, 200})->gameObject().AddComponent<Button>();
        // In canvas units from the centre, Below spans x -200 to 200 and Above -100 to 300, so
        // they share -100 to 200, which includes the screen centre.
        above = scene.AddRect("Above", {100, 0}, {400, 200})->gameObject().AddComponent<Button>();
        below->onClick.Subscribe([this] { ++belowPresses; });
        above->onClick.Subscribe([this] { ++abovePresses; });
    }
    Selectable* At(glm::vec2 point) {
        return UiSystem::Of(scene.world).HitTest(scene.world, point);
    }
};

TEST_F(OverlappingButtons, PicksTheTopmostInteractableWidget) {
    const glm::vec2 centre = scene.ScreenCenter();
    EXPECT_EQ(At(centre), above);
    // Left part covered only by the lower button (canvas -200..-100 is pixels -100..-50).
    EXPECT_EQ(At(centre + glm::vec2(-80, 0)), below);
    // 200 pixels is 400 canvas units, well past the buttons' half height of 100, so both are
    // missed.
    EXPECT_EQ(At(centre + glm::vec2(0, 200)), nullptr);
    // The list runs from the topmost widget down, so its order matters to callers as much as its
    // content.
    EXPECT_EQ(UiSystem::Of(scene.world).HitTestAll(scene.world, centre),
              (std::vector<Selectable*>{above, below}));
}

TEST_F(OverlappingButtons, SkipsInactiveDisabledAndNonInteractableWidgets) {
    const glm::vec2 centre = scene.ScreenCenter();
    // A widget that can't be operated doesn't block the point: the search falls through to the one
    // underneath.
    above->SetInteractable(false);
    EXPECT_EQ(At(centre), below);
    above->SetInteractable(true);
    above->gameObject().SetActive(false);
    EXPECT_EQ(At(centre), below);
    above->gameObject().SetActive(true);
    above->SetEnabled(false);
    EXPECT_EQ(At(centre), below);
    // Above is still disabled from the step before, so this leaves no candidate at the centre.
    below->SetInteractable(false);
    EXPECT_EQ(At(centre), nullptr);
}

TEST_F(OverlappingButtons, HigherCanvasSortingOrderIsOnTop) {
    GameObject* popupObject = scene.world.CreateGameObject("Popup");
    popupObject->AddComponent<Canvas>()->SetSortingOrder(5);
    popupObject->AddComponent<RectTransform>();
    auto* popupButton =
        scene.AddRect("Ok", {0, 0}, {50, 50}, popupObject)->gameObject().AddComponent<Button>();
    EXPECT_EQ(At(scene.ScreenCenter()), popupButton);
}

TEST_F(OverlappingButtons, ClickAtPressesTheButtonAPlayerWouldHit) {
    EXPECT_TRUE(PlayerActions::ClickAt(scene.world, scene.ScreenCenter()));
    EXPECT_EQ(abovePresses, 1);
    EXPECT_EQ(belowPresses, 0);
    // The buttons together cover pixels 640 to 890 across and 310 to 410 up, so (1, 1) lies far
    // outside both.
    const auto miss = PlayerActions::ClickAt(scene.world, {1, 1});
    EXPECT_FALSE(miss);
    EXPECT_NE(miss.reason.find("no interactable widget"), std::string::npos);
}

TEST(PlayerActionsTest, RefusesWidgetsAPlayerCouldNotOperateAndSaysWhy) {
    testing::UiScene scene;
    auto* button = scene.AddRect("Spin", {0, 0}, {10, 10})->gameObject().AddComponent<Button>();
    auto* slider = scene.AddRect("Volume", {0, 0}, {10, 10})->gameObject().AddComponent<Slider>();
    int presses = 0;
    int changes = 0;
    button->onClick.Subscribe([&] { ++presses; });
    slider->onValueChanged.Subscribe([&](float) { ++changes; });

    button->SetInteractable(false);
    auto result = PlayerActions::Press(*button);
    EXPECT_FALSE(result);
    // The whole message is compared, so the widget's kind, its object's name and the wording are
    // all part of what callers may rely on.
    EXPECT_EQ(result.reason, "button 'Spin' is not interactable");
    slider->gameObject().SetActive(false);
    result = PlayerActions::SetSlider(*slider, 0.7f);
    EXPECT_EQ(result.reason, "slider 'Volume' is inactive");
    // The sum is zero only if neither refused action reached its listener.
    EXPECT_EQ(presses + changes, 0);

    slider->gameObject().SetActive(true);
    EXPECT_TRUE(PlayerActions::SetSlider(*slider, 0.7f));
    EXPECT_TRUE(PlayerActions::SetSlider(*slider, 0.7f));  // done, but nothing changed
    // An action that leaves the value as it was still counts as success, but only the first call
    // notifies.
    EXPECT_EQ(changes, 1);
}

// A press from outside the frame (an automation script's click) runs game code as a frame
// would: a listener that closes its own panel at once, then goes on, still has itself.
struct ClosesItsPanel : Component {
    int stepsAfter = 0;
    void Close() {
        // The object that owns this component is destroyed while its own method is running, so the
        // increment after it needs the memory to outlive the call.
        world().DestroyImmediate(&gameObject());
        ++stepsAfter;  // freed memory here is what the sanitizer build reports
    }
};

TEST(PlayerActionsTest, AListenerThatDestroysItsOwnPanelAtOnceFinishesFirst) {
    testing::UiScene scene;
    GameObject* panel = &scene.AddRect("Panel", {0, 0}, {10, 10})->gameObject();
    auto* button =
        scene.AddRect("Close", {0, 0}, {10, 10}, panel)->gameObject().AddComponent<Button>();
    auto* closer = panel->AddComponent<ClosesItsPanel>();
    int laterListeners = 0;
    button->onClick.Subscribe(closer, [closer] { closer->Close(); });
    button->onClick.Subscribe([&] { ++laterListeners; });
    // The Ref reads as empty once the panel is destroyed, which lets the test check for that
    // without touching the raw pointer.
    const Ref<GameObject> gone(panel);

    EXPECT_TRUE(PlayerActions::Press(*button));
    EXPECT_FALSE(gone) << "destroyed once the press has been handled";
    // The listener after the closing one is still called, so closing the panel doesn't cut the
    // press short.
    EXPECT_EQ(laterListeners, 1);
}

}  // namespace
}  // namespace cardrive::platform
