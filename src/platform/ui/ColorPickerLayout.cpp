/*
 * Converts between RGB and HSV and defines where a colour picker's parts lie. The box functions
 * are the single source of the geometry, and HitAt tests a point against those same boxes. The
 * boxes do not overlap, so the order of the tests does not affect the result, and a point in the
 * space between them hits nothing.
 */
#include "platform/ui/ColorPickerLayout.h"

#include <algorithm>
#include <cmath>

namespace cardrive::platform {

Hsv ToHsv(const Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    const float d = hi - lo;
    Hsv out{0.0f, hi > 0.0f ? d / hi : 0.0f, hi};
    // A grey has no spread between its channels, so it leaves with hue 0 before the divisions by
    // d.
    if (d <= 0.0f) return out;
    // The hue is counted in sixths of the circle from the largest channel. For {1, 0, 0.5} it is
    // -0.5, which becomes -0.083 and wraps to 0.917.
    float h = hi == c.r   ? (c.g - c.b) / d
              : hi == c.g ? 2.0f + (c.b - c.r) / d
                          : 4.0f + (c.r - c.g) / d;
    h /= 6.0f;
    out.h = h < 0.0f ? h + 1.0f : h;
    return out;
}

Color FromHsv(const Hsv& hsv, float alpha) {
    // Wrapping 1 to 0 and raising negatives to 0 keeps the sector within 0..5. A hue of 0.917 at
    // full saturation and value lands half-way through sector 5 and gives {1, 0, 0.5} again.
    const float h = (hsv.h >= 1.0f ? 0.0f : std::max(hsv.h, 0.0f)) * 6.0f;
    const float s = std::clamp(hsv.s, 0.0f, 1.0f), v = std::clamp(hsv.v, 0.0f, 1.0f);
    const int sector = static_cast<int>(h);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

namespace ColorPickerLayout {

namespace {
constexpr float kPresetTop = 0.13f, kSquareBottom = 0.19f, kSquareRight = 0.84f, kHueLeft = 0.89f,
                kPresetGap = 0.02f;
}  // namespace

Box SaturationValue() {
    return {{0.0f, kSquareBottom}, {kSquareRight, 1.0f}};
}
Box Hue() {
    return {{kHueLeft, kSquareBottom}, {1.0f, 1.0f}};
}
Box Preset(int index) {
    const float n = static_cast<float>(kPresetCount);
    // Eight swatches share what seven gaps leave: 0.86 / 8 = 0.1075 each. The last one starts at 7
    // * 0.1275 = 0.8925 and so ends at the right edge.
    const float w = (1.0f - kPresetGap * (n - 1.0f)) / n;
    const float x = static_cast<float>(index) * (w + kPresetGap);
    return {{x, 0.0f}, {x + w, kPresetTop}};
}
Color PresetColor(int index) {
    static const Color presets[kPresetCount] = {
        {0.95f, 0.95f, 0.95f, 1}, {0.08f, 0.08f, 0.09f, 1}, {0.85f, 0.1f, 0.1f, 1},
        {0.98f, 0.5f, 0.05f, 1},  {0.98f, 0.85f, 0.1f, 1},  {0.1f, 0.7f, 0.25f, 1},
        {0.1f, 0.35f, 0.9f, 1},   {0.55f, 0.2f, 0.85f, 1},
    };
    // An index outside the range, such as the -1 of a Hit without a preset, gives the nearest end
    // of the list.
    return presets[std::clamp(index, 0, kPresetCount - 1)];
}

Hit HitAt(const glm::vec2& p) {
    if (SaturationValue().Contains(p)) return {Part::SaturationValue, -1};
    if (Hue().Contains(p)) return {Part::Hue, -1};
    for (int i = 0; i < kPresetCount; ++i) {
        if (Preset(i).Contains(p)) return {Part::Preset, i};
    }
    return {};
}

}  // namespace ColorPickerLayout

}  // namespace cardrive::platform
