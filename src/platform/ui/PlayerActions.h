#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Color.h"

namespace cardrive::platform {

class World;
class Button;
class Slider;
class Dropdown;
class ColorPicker;
class Selectable;

// What a player's action did: done, or why it could not be done (for automation messages).
struct PlayerActionResult {
    bool done = false;
    std::string reason;
    explicit operator bool() const { return done; }
};

// Operates widgets the way a player's input does: only active, enabled and interactable
// widgets respond, and each fires its change events exactly as a real press or drag would.
// The automation runner and the window's input routing both go through here.
namespace PlayerActions {

PlayerActionResult Press(Button& button);
PlayerActionResult SetSlider(Slider& slider, float value);
PlayerActionResult ChooseDropdown(Dropdown& dropdown, int index);
PlayerActionResult PickColor(ColorPicker& picker, const Color& color);

// A click or tap at a screen point: presses the topmost operable button there. Other widget
// kinds under the point are reported as hit but not changed (they need a drag or a choice).
PlayerActionResult ClickAt(World& world, const glm::vec2& screenPoint);

// Whether a click at the widget's middle would reach it: false when a dialog, an ad or another
// screen lies over it and takes the click. Keys that stand for a click ask this first.
bool IsWithinReach(Selectable& widget);

}  // namespace PlayerActions

}  // namespace cardrive::platform
