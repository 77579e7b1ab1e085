#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"

namespace cardrive::platform {

// Hue, saturation and value, each 0..1.
struct Hsv {
    float h = 0.0f, s = 0.0f, v = 0.0f;
};
Hsv ToHsv(const Color& color);
Color FromHsv(const Hsv& hsv, float alpha = 1.0f);

// Where the parts of a colour picker sit in its rect, as fractions of it from the lower left:
// a saturation (across) and value (up) square, a hue bar beside it and a row of preset
// swatches below. The window draws it and the pointer picks from it with the same numbers.
namespace ColorPickerLayout {

struct Box {
    glm::vec2 min, max;
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // A point of the rect as fractions of this box, clamped to it.
    glm::vec2 Fraction(const glm::vec2& p) const {
        return glm::clamp((p - min) / (max - min), glm::vec2(0.0f), glm::vec2(1.0f));
    }
};

constexpr int kPresetCount = 8;

Box SaturationValue();
Box Hue();
Box Preset(int index);
Color PresetColor(int index);

enum class Part { None, SaturationValue, Hue, Preset };
struct Hit {
    Part part = Part::None;
    int preset = -1;
};
Hit HitAt(const glm::vec2& fraction);

}  // namespace ColorPickerLayout

}  // namespace cardrive::platform
