/*
 * Holds what a label shows and how, as plain values whose setters only store them.
 */
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// Data refers to these by index, so their order must stay. They run row by row, three to a row:
// MiddleRight is 5, with 5 / 3 = row 1 and 5 % 3 = column 2.
enum class TextAlignment : int {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label. Data fields: "text", "color", "fontSize", "alignment" (index into TextAlignment).
class Text : public Component {
  public:
    static void Reflect(TypeBuilder<Text>& type);

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    float fontSize() const { return _fontSize; }
    // Zero, negative and NaN sizes become 1, since a comparison with NaN is false.
    void SetFontSize(float size) { _fontSize = size > 0.0f ? size : 1.0f; }

    TextAlignment alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

  private:
    // Registered in Reflect under the name "SetText".
    void SetTextFromBinding(const std::string& text) { _text = text; }
    std::string _text;
    Color _color = Color::Black();
    float _fontSize = 32.0f;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
};

}  // namespace cardrive::platform
