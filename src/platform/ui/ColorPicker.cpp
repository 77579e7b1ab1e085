/*
 * Holds the chosen colour together with a separately remembered hue, since a grey or black colour
 * has none of its own. A pointer pick goes from PickAt through ColorAt, which computes the colour
 * without changing anything, to SetColor, which stores it and notifies. Each stored colour passes
 * through FollowHue, and PickAt guards the remembered hue around that step.
 */
#include "platform/ui/ColorPicker.h"

#include <algorithm>
#include <cmath>

namespace cardrive::platform {

namespace {
float Channel(float v) {
    // NaN is caught first because std::clamp would return it unchanged.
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

void ColorPicker::FollowHue() {
    const Hsv hsv = ToHsv(_color);
    // ToHsv reports hue 0 for greys, so following it there would turn the remembered hue to red.
    // Near black or grey the hue is too unsteady to follow.
    if (hsv.s > 1e-3f && hsv.v > 1e-3f) _hue = hsv.h;
}

void ColorPicker::SetColor(const Color& color) {
    const Color c = Clamped(color);
    if (c == _color) return;
    _color = c;
    FollowHue();
    onValueChanged.Invoke(_color);
}

void ColorPicker::SetColorWithoutNotify(const Color& color) {
    _color = Clamped(color);
    FollowHue();
}

Color ColorPicker::ColorAt(ColorPickerLayout::Hit part, const glm::vec2& fraction) const {
    using namespace ColorPickerLayout;
    switch (part.part) {
        case Part::SaturationValue: {
            const glm::vec2 f = SaturationValue().Fraction(fraction);
            return FromHsv({_hue, f.x, f.y}, _color.a);
        }
        case Part::Hue: {
            // Red at the top, through the hues downwards. A grey takes on the hue in full.
            Hsv hsv = ToHsv(_color);
            // FromHsv treats a hue of 1 as 0, so the bottom of the bar stops just short of it.
            hsv.h = std::min(1.0f - Hue().Fraction(fraction).y, 0.999f);
            // Without this, moving the hue of a grey would show no change. White becomes the full
            // hue at value 1, black the full hue at value 0.6.
            if (hsv.s < 0.05f) hsv = {hsv.h, 1.0f, std::max(hsv.v, 0.6f)};
            return FromHsv(hsv, _color.a);
        }
        case Part::Preset: {
            Color c = PresetColor(part.preset);
            c.a = _color.a;
            return c;
        }
        case Part::None:
            break;
    }
    return _color;
}

void ColorPicker::PickAt(ColorPickerLayout::Hit part, const glm::vec2& fraction) {
    const Color c = ColorAt(part, fraction);
    // The hue of the bar is kept even where the colour it gives is grey.
    if (part.part == ColorPickerLayout::Part::Hue)
        _hue = std::min(1.0f - ColorPickerLayout::Hue().Fraction(fraction).y, 0.999f);
    if (part.part == ColorPickerLayout::Part::SaturationValue) {
        const float hue = _hue;
        // SetColor derives the hue again from the channels, and rounding could shift it a little
        // with each move of a drag. Restoring it keeps the square on one hue.
        SetColor(c);
        _hue = hue;
        return;
    }
    SetColor(c);
}

}  // namespace cardrive::platform
