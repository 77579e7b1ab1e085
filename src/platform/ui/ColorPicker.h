#pragma once

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/ui/ColorPickerLayout.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

// Chooses a colour. Data fields: "interactable", "color". onValueChanged runs only when the
// colour differs from the one shown. The player picks from a saturation and value square, a hue
// bar and preset swatches (ColorPickerLayout); the picker keeps its hue while the colour is grey,
// so dragging through white or black does not lose it.
class ColorPicker : public Selectable {
  public:
    static void Reflect(TypeBuilder<ColorPicker>& type);

    Event<Color> onValueChanged;

    const Color& color() const { return _color; }
    // Channels are clamped to 0..1.
    void SetColor(const Color& color);
    void SetColorWithoutNotify(const Color& color);

    float hue() const { return _hue; }
    // The colour the player gets by pointing at `fraction` of the picker's rect (0..1 from the
    // lower left) within `part`: a drag keeps to the part it started in. Alpha stays.
    Color ColorAt(ColorPickerLayout::Hit part, const glm::vec2& fraction) const;
    // Picks it, as a press or drag there does.
    void PickAt(ColorPickerLayout::Hit part, const glm::vec2& fraction);

  private:
    void FollowHue();

    Color _color = Color::White();
    float _hue = 0.0f;
};

}  // namespace cardrive::platform
