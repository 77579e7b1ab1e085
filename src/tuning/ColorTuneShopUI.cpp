/*
 * Passes the player's input on the colour screen to the shop's callbacks and decides when Buy is
 * on offer. It keeps two colours, the one the car wears and the one being previewed. A picker or
 * slider change goes to the shop first, then updates _preview, and UpdateBuyButton compares the
 * two. Initilize does all the wiring, so the screen answers to nothing before it has run.
 */
#include "tuning/ColorTuneShopUI.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "shell/MoneyService.h"

namespace cardrive {

using platform::Color;

void ColorTuneShopUI::Reflect(platform::TypeBuilder<ColorTuneShopUI>& type) {
    type.Field("_alphaSlider", &ColorTuneShopUI::_alphaSlider)
        .Field("_neonButton", &ColorTuneShopUI::_neonButton)
        .Field("_buyButton", &ColorTuneShopUI::_buyButton)
        .Field("_backButton", &ColorTuneShopUI::_backButton)
        .Field("_colorPicker", &ColorTuneShopUI::_colorPicker)
        .Field("_title", &ColorTuneShopUI::_title);
}

namespace {
// The tolerance is about 0.00195. A step of 1/255, about 0.0039, still counts as a change, while
// smaller rounding differences do not.
bool Near(float a, float b) {
    return std::abs(a - b) < 1.0f / 512.0f;
}
bool SameColor(const Color& a, const Color& b) {
    return Near(a.r, b.r) && Near(a.g, b.g) && Near(a.b, b.b) && Near(a.a, b.a);
}
// Neon glows by its colour times its alpha: black or transparent both draw no glow at all.
bool NeonDark(const Color& c) {
    return Near(c.a, 0.0f) || (Near(c.r, 0.0f) && Near(c.g, 0.0f) && Near(c.b, 0.0f));
}
}  // namespace

void ColorTuneShopUI::ShowTitleAndPrice(const std::string& title, int price) {
    if (platform::Text* t = _title.Get()) t->SetText(title);
    if (platform::Button* buy = _buyButton.Get()) {
        if (platform::Text* label = platform::ButtonLabel(*buy))
            label->SetText("Buy  " + GroupedMoney(price));
    }
}

// Neon needs the extra test because its dark looks can differ in number: worn (0, 0, 0, 0) and
// previewed (0, 0, 0, 1) have different alphas, yet neither glows, so there is nothing to buy.
bool ColorTuneShopUI::PreviewDiffersFromWorn() const {
    if (_isNeon && NeonDark(_worn) && NeonDark(_preview)) return false;
    return !SameColor(_worn, _preview);
}

void ColorTuneShopUI::UpdateBuyButton() {
    if (platform::Button* b = _buyButton.Get()) b->gameObject().SetActive(PreviewDiffersFromWorn());
}

void ColorTuneShopUI::Initilize(bool IsNeon, bool IsAlphaSliderNeed, OnBuyColor _buy,
                                std::function<void(Color)> _onChangeTune,
                                std::function<void(float)> _onAlphaValueChanged,
                                std::function<void()> _offNeon, std::function<void()> _returnAction,
                                Color initialColor) {
    _isNeon = IsNeon;
    _worn = _preview = initialColor;
    if (platform::ColorPicker* picker = _colorPicker.Get()) {
        picker->onValueChanged.Subscribe(this, [this, change = std::move(_onChangeTune)](Color c) {
            // The alpha rule below mirrors ColorTuneShop::onTuneChanged. If the two drift apart,
            // Buy is judged on a colour the car does not show.
            if (change) change(c);
            // The shop previews the picked hue at the alpha the car shows; neon at full glow.
            _preview = Color{c.r, c.g, c.b, _isNeon ? 1.0f : _preview.a};
            UpdateBuyButton();
        });
        picker->SetColor(initialColor);
    }
    if (platform::Button* neon = _neonButton.Get()) neon->gameObject().SetActive(IsNeon);
    if (platform::Button* buy = _buyButton.Get()) {
        // The return step is copied here because the Back button takes the original at the end. It
        // runs only after a successful purchase; a refused one leaves the screen open with the
        // preview in place.
        buy->onClick.Subscribe(this, [buyStep = std::move(_buy), back = _returnAction] {
            if (buyStep && buyStep() && back) back();
        });
    }
    if (platform::Slider* slider = _alphaSlider.Get()) {
        slider->gameObject().SetActive(IsAlphaSliderNeed);
        // A hidden slider gets no subscription, so no alpha change reaches a shop whose tune has
        // no opacity.
        if (IsAlphaSliderNeed) {
            slider->onValueChanged.Subscribe(
                this, [this, alpha = std::move(_onAlphaValueChanged)](float v) {
                    if (alpha) alpha(v);
                    _preview.a = v;
                    UpdateBuyButton();
                });
            slider->SetValue(initialColor.a);
        }
    }
    if (IsNeon) {
        if (platform::Button* neon = _neonButton.Get()) {
            // Unlike a purchase, switching off does not run the return step, so the player can go
            // on to pick another colour.
            neon->onClick.Subscribe(this, [this, off = std::move(_offNeon)] {
                if (off) off();
                // The switched-off neon is stored at once: it is what the car wears now.
                _worn = _preview = Color::Clear();
                UpdateBuyButton();
            });
        }
    }
    if (platform::Button* back = _backButton.Get())
        back->onClick.Subscribe(this, std::move(_returnAction));
}

}  // namespace cardrive
