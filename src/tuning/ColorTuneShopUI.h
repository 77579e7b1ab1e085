#pragma once

#include <functional>

#include "platform/core/Color.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cardrive {

// Takes nothing; true when the purchase went through.
using OnBuyColor = std::function<bool()>;

// The colour screen: passes the player's actions to the shop and shows what may come next.
class ColorTuneShopUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ColorTuneShopUI>& type);

    void Initilize(bool IsNeon, bool IsAlphaSliderNeed, OnBuyColor _buy,
                   std::function<void(platform::Color)> _onChangeTune,
                   std::function<void(float)> _onAlphaValueChanged, std::function<void()> _offNeon,
                   std::function<void()> _returnAction, platform::Color initialColor);
    // What the player reads: the shop's name as its title, the price on the Buy button.
    void ShowTitleAndPrice(const std::string& title, int price);

  private:
    // Buy is offered only while the preview differs from what the car wears: buying the worn
    // colour again would take the money for nothing.
    void UpdateBuyButton();
    bool PreviewDiffersFromWorn() const;

    bool _isNeon = false;
    platform::Color _worn;
    platform::Color _preview;

    platform::Ref<platform::Slider> _alphaSlider;
    platform::Ref<platform::Button> _neonButton;
    platform::Ref<platform::Button> _buyButton;
    platform::Ref<platform::Button> _backButton;
    platform::Ref<platform::ColorPicker> _colorPicker;
    platform::Ref<platform::Text> _title;
};

}  // namespace cardrive
