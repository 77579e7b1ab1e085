#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/ui/ColorPickerLayout.h"

namespace cardrive::platform {

class World;
class Selectable;
class Slider;
class Dropdown;
class ColorPicker;
class Component;

// Turns a player's pointer (mouse, or touch through SDL's mouse emulation) into the UI
// models' own actions, through the same hit test and player actions automation uses: a
// button is pressed when pointer goes down and up on it; a slider follows a drag; a dropdown
// opens its list on a click and takes the option clicked; a colour picker takes a colour from
// its square, hue bar or swatches where pressed, and follows a drag in the square or the bar.
// Points are screen points: pixels from the lower left, y up.
class UiPointerRouter {
  public:
    void PointerDown(World& world, const glm::vec2& point);
    void PointerMove(World& world, const glm::vec2& point);
    void PointerUp(World& world, const glm::vec2& point);

    Selectable* Pressed() const;
    Selectable* Hovered() const;
    Dropdown* OpenDropdown() const;
    ColorPicker* OpenColorPicker() const;
    const glm::vec2& PointerPosition() const { return _pointer; }

    // The colour panel (drawn by the window) reports a choice; it is applied on the next
    // input phase so that change events run inside the frame's input, as a click's do.
    void QueuePickedColor(const Color& color) { _pickedColor = color; }
    void ApplyQueued();
    void CloseColorPicker() { _openPicker = {}; }

    // The screen rect of a dropdown's n-th option while its list is open: below the dropdown,
    // or above it when the screen has no room below. Returns {min, max}.
    static std::pair<glm::vec2, glm::vec2> OptionRect(const Dropdown& dropdown, int index);
    // The option under a point of the open list, or -1.
    static int OptionAt(const Dropdown& dropdown, const glm::vec2& point);

    // A screen point as fractions of a widget's rect (0..1 from its lower left).
    static glm::vec2 FractionOf(const Component& widget, const glm::vec2& point);

  private:
    void DragSlider(Slider& slider, const glm::vec2& point);
    void DragPicker(ColorPicker& picker, const glm::vec2& point);

    Ref<Selectable> _pressed;
    Ref<Selectable> _hovered;
    Ref<Dropdown> _openDropdown;
    Ref<ColorPicker> _openPicker;
    std::optional<Color> _pickedColor;
    ColorPickerLayout::Hit _pickerPart;
    glm::vec2 _pointer{-1.0f};
};

}  // namespace cardrive::platform
