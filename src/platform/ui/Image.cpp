/*
 * Registers an image's data fields and holds the fill amount within 0..1, with NaN taken as 0
 * because std::clamp would let it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace cardrive::platform {

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Field("sprite", &Image::_sprite)
        .Field("color", &Image::_color)
        .Field("fillAmount", &Image::_fillAmount)
        .Field("fillMethod", &Image::_fillMethod)
        .Operation("SetFillAmount", &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace cardrive::platform
