/*
 * Exposes a label's four fields to data, and its private SetTextFromBinding as the operation
 * "SetText".
 */
#include "platform/ui/Text.h"

namespace cardrive::platform {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Field("text", &Text::_text)
        .Field("color", &Text::_color)
        .Field("fontSize", &Text::_fontSize)
        .Field("alignment", &Text::_alignment)
        .Operation("SetText", &Text::SetTextFromBinding);
}

}  // namespace cardrive::platform
