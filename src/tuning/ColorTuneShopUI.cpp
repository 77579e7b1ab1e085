#include "tuning/ColorTuneShopUI.h"

#include "platform/core/GameObject.h"

namespace cardrive {

using platform::Color;

void ColorTuneShopUI::Reflect(platform::TypeBuilder<ColorTuneShopUI>& type) {
    type.Field("_alphaSlider", &ColorTuneShopUI::_alphaSlider)
        .Field("_neonButton", &ColorTuneShopUI::_neonButton)
        .Field("_buyButton", &ColorTuneShopUI::_buyButton)
        .Field("_backButton", &ColorTuneShopUI::_backButton)
        .Field("_colorPicker", &ColorTuneShopUI::_colorPicker);
}

void ColorTuneShopUI::ShowBuyButton() {
    if (platform::Button* b = _buyButton.Get()) b->gameObject().SetActive(true);
}

void ColorTuneShopUI::Initilize(bool IsNeon, bool IsAlphaSliderNeed, OnBuyColor _buy,
                                std::function<void(Color)> _onChangeTune,
                                std::function<void(float)> _onAlphaValueChanged,
                                std::function<void()> _offNeon, std::function<void()> _returnAction,
                                Color initialColor) {
    if (platform::ColorPicker* picker = _colorPicker.Get()) {
        picker->onValueChanged.Subscribe(this, [this, change = std::move(_onChangeTune)](Color c) {
            if (change) change(c);
            ShowBuyButton();
        });
        picker->SetColor(initialColor);
    }
    if (platform::Button* neon = _neonButton.Get()) neon->gameObject().SetActive(IsNeon);
    if (platform::Button* buy = _buyButton.Get()) {
        buy->onClick.Subscribe(this, [buyStep = std::move(_buy), back = _returnAction] {
            if (buyStep && buyStep() && back) back();
        });
    }
    if (platform::Slider* slider = _alphaSlider.Get()) {
        slider->gameObject().SetActive(IsAlphaSliderNeed);
        if (IsAlphaSliderNeed) {
            slider->onValueChanged.Subscribe(
                this, [this, alpha = std::move(_onAlphaValueChanged)](float v) {
                    if (alpha) alpha(v);
                    ShowBuyButton();
                });
            slider->SetValue(initialColor.a);
        }
    }
    if (IsNeon) {
        if (platform::Button* neon = _neonButton.Get())
            neon->onClick.Subscribe(this, std::move(_offNeon));
    }
    if (platform::Button* back = _backButton.Get())
        back->onClick.Subscribe(this, std::move(_returnAction));
}

}  // namespace cardrive
