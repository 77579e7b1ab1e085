#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

enum class ImageFillMethod : int { Horizontal, Vertical, Radial360 };

// A sprite drawn in its rect. Data fields: "sprite" ("sprite:<path>"), "color", "fillAmount"
// (0..1, the part of the sprite shown), "fillMethod" (index into ImageFillMethod).
// The component's enabled flag decides whether it is drawn.
class Image : public Component {
  public:
    static void Reflect(TypeBuilder<Image>& type);

    const SpriteRef& sprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }

    const Color& color() const { return _color; }
    void SetColor(const Color& color) { _color = color; }

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);

    ImageFillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(ImageFillMethod method) { _fillMethod = method; }

    // Authored values outside 0..1 are clamped once loaded.
    void Awake() override { SetFillAmount(_fillAmount); }

  private:
    SpriteRef _sprite;
    Color _color = Color::White();
    float _fillAmount = 1.0f;
    ImageFillMethod _fillMethod = ImageFillMethod::Horizontal;
};

}  // namespace cardrive::platform
