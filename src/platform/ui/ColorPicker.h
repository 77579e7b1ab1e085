#pragma once

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

// Chooses a colour. Data fields: "interactable", "color". onValueChanged runs only when the
// colour differs from the one shown.
class ColorPicker : public Selectable {
  public:
    static void Reflect(TypeBuilder<ColorPicker>& type);

    Event<Color> onValueChanged;

    const Color& color() const { return _color; }
    // Channels are clamped to 0..1.
    void SetColor(const Color& color);
    void SetColorWithoutNotify(const Color& color);

  private:
    Color _color = Color::White();
};

}  // namespace cardrive::platform
