/*
 * Carries out a player's actions on widgets and answers with done or a reason in words. The four
 * widget functions keep one order: refuse a widget that is not operable, reject a bad value where
 * one is possible, open a callback scope on the widget's world, then call the widget's own method.
 * ClickAt finds its target by hit test and hands a button to Press, so the same checks apply.
 */
#include "platform/ui/PlayerActions.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform::PlayerActions {

namespace {

// Expects a widget whose IsOperable has just failed. The tests run from the outermost cause
// inwards, so a disabled widget on an inactive object is reported as inactive.
PlayerActionResult Refuse(const Selectable& widget, const char* kind) {
    std::string why;
    if (!widget.gameObject().ActiveInHierarchy()) {
        why = "is inactive";
    } else if (!widget.enabled()) {
        // Active, enabled and interactable leaves a pending destroy as the only condition of
        // IsOperable that can have failed.
        why = "is disabled";
    } else if (widget.interactable()) {
        why = "is on a panel that is closing";
    } else {
        why = "is not interactable";
    }
    return {false, std::string(kind) + " '" + widget.gameObject().name() + "' " + why};
}

}  // namespace

// A player's action may come from outside the frame (an automation script acts between frames):
// the game code it sets off runs in a callback scope as in a frame, so a listener that destroys
// its own panel at once, or changes scene, finishes before anything is freed.
PlayerActionResult Press(Button& button) {
    if (!button.IsOperable()) return Refuse(button, "button");
    World::CallbackScope scope(button.world());
    button.Press();
    return {true, {}};
}

PlayerActionResult SetSlider(Slider& slider, float value) {
    if (!slider.IsOperable()) return Refuse(slider, "slider");
    // Slider keeps its old value when given NaN, so without this test the action would report
    // success and change nothing. Infinite values pass and are clamped to an end of the range.
    if (std::isnan(value))
        return {false, "slider '" + slider.gameObject().name() + "': value is not a number"};
    World::CallbackScope scope(slider.world());
    slider.SetValue(value);
    return {true, {}};
}

PlayerActionResult ChooseDropdown(Dropdown& dropdown, int index) {
    if (!dropdown.IsOperable()) return Refuse(dropdown, "dropdown");
    const int count = static_cast<int>(dropdown.options().size());
    // With 3 options, 0 to 2 pass; an empty list refuses every index.
    if (index < 0 || index >= count) {
        return {false, "dropdown '" + dropdown.gameObject().name() + "': index " +
                           std::to_string(index) + " is outside its " + std::to_string(count) +
                           " options"};
    }
    World::CallbackScope scope(dropdown.world());
    dropdown.SetValue(index);
    return {true, {}};
}

PlayerActionResult PickColor(ColorPicker& picker, const Color& color) {
    if (!picker.IsOperable()) return Refuse(picker, "colour picker");
    World::CallbackScope scope(picker.world());
    picker.SetColor(color);
    return {true, {}};
}

PlayerActionResult ClickAt(World& world, const glm::vec2& screenPoint) {
    Selectable* hit = UiSystem::Of(world).HitTest(world, screenPoint);
    const std::string where =
        "(" + std::to_string(screenPoint.x) + ", " + std::to_string(screenPoint.y) + ")";
    if (!hit) return {false, "no interactable widget at " + where};
    // Only the topmost operable widget counts: a slider lying over a button ends the click here.
    if (auto* button = dynamic_cast<Button*>(hit)) return Press(*button);
    return {false, "'" + hit->gameObject().name() + "' at " + where + " is not a button"};
}

bool IsWithinReach(Selectable& widget) {
    const auto* rect = widget.gameObject().GetComponent<RectTransform>();
    // Without a rect there is no middle to test.
    if (!rect) return true;
    World& world = widget.world();
    const glm::vec3 middle = rect->WorldPointAt({0.5f, 0.5f});
    return UiSystem::Of(world).HitTest(world, {middle.x, middle.y}) == &widget;
}

}  // namespace cardrive::platform::PlayerActions
