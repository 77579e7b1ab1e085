#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

namespace cardrive::platform {

namespace {
float Channel(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
Color Clamped(const Color& c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}
}  // namespace

void ColorPicker::Reflect(TypeBuilder<ColorPicker>& type) {
    type.Field("interactable", &ColorPicker::_interactable)
        .Field("color", &ColorPicker::_color)
        .Operation("SetInteractable", &ColorPicker::SetInteractable);
}

void ColorPicker::SetColor(const Color& color) {
    const Color c = Clamped(color);
    if (c == _color) return;
    _color = c;
    onValueChanged.Invoke(_color);
}

void ColorPicker::SetColorWithoutNotify(const Color& color) {
    _color = Clamped(color);
}

}  // namespace cardrive::platform
