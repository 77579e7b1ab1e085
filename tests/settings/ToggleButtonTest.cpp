// The on/off widget: icons and reports of successive presses.
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/ActiveSwitch.h"
#include "settings/SettingsFixture.h"
#include "settings/ToggleButton.h"

namespace cardrive::testing {
namespace {

// Puts a button, an image and a ToggleButton on one object, wires them together and drives them
// with simulated presses. A test hands Instantiate a starting value and a callback, presses the
// button, then compares the icon path and the reported values. SetUp has to boot the world first
// and fill in the references and both icons before a test calls Instantiate.
class ToggleButtonTest : public SettingsFixture {
  protected:
    void SetUp() override {
        Boot();
        platform::GameObject* object = world->CreateGameObject("Toggle");
        button = object->AddComponent<platform::Button>();
        icon = object->AddComponent<platform::Image>();
        toggle = object->AddComponent<ToggleButton>();
        toggle->_button = platform::Ref<platform::Button>(button);
        toggle->_icon = platform::Ref<platform::Image>(icon);
        toggle->_onIcon = {"on.png"};
        toggle->_offIcon = {"off.png"};
    }
    platform::Button* button = nullptr;
    platform::Image* icon = nullptr;
    ToggleButton* toggle = nullptr;
    std::vector<bool> reports;
};

TEST_F(ToggleButtonTest, EachPressFlipsTheIconAndReportsTheNewValue) {
    // Starting from true, the two presses report false and then true. The starting value sets the
    // icon but is not reported.
    toggle->Instantiate(true, [this](bool v) { reports.push_back(v); });
    EXPECT_EQ(icon->sprite().path, "on.png");
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(icon->sprite().path, "off.png");
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(icon->sprite().path, "on.png");
    EXPECT_EQ(reports, (std::vector<bool>{false, true}));
    // Presses must not subscribe again, so one listener remains after both.
    EXPECT_EQ(button->onClick.ListenerCount(), 1u);
}

TEST_F(ToggleButtonTest, InstantiatingAgainReplacesTheValueAndTheActionButKeepsBindings) {
    // An authored binding on the button: it hides a lamp.
    platform::GameObject* lamp = world->CreateGameObject("Lamp");
    auto* lampSwitch = lamp->AddComponent<platform::ActiveSwitch>();
    button->AddAuthoredBinding({platform::Ref<platform::Component>(lampSwitch),
                                types.Find("ActiveSwitch")->FindOperation("SetActive"), false});
    toggle->Instantiate(true, [this](bool v) { reports.push_back(v); });
    std::vector<bool> other;
    // The value goes from true to false, so the single press reports true, and only to the second
    // callback.
    toggle->Instantiate(false, [&](bool v) { other.push_back(v); });
    EXPECT_EQ(icon->sprite().path, "off.png");
    ASSERT_TRUE(button->Press());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(other, (std::vector<bool>{true}));
    // The authored binding has to fire on the same press, so replacing the action may not clear
    // the button's other bindings.
    EXPECT_FALSE(lamp->activeSelf());
}

}  // namespace
}  // namespace cardrive::testing
