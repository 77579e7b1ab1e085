#pragma once

#include <functional>

#include "platform/core/Color.h"
#include "platform/data/TypeRegistry.h"
#include "tuning/ColorTuneShopUI.h"
#include "tuning/TuneShop.h"

namespace cardrive {

// The shop of a colour tune (body paint, glass tint, neon): every colour costs `price`.
class ColorTuneShop : public TuneShop<platform::Color> {
  public:
    static void Reflect(platform::TypeBuilder<ColorTuneShop>& type);

    // The screen's title and the price on its Buy button.
    void ShowTitle(const std::string& title);
    void Initialize(bool IsNeon, bool IsAlphaSliderNeed,
                    TuneComponent<platform::Color>* tuneComponent, MoneyService* money,
                    std::function<void()> _actionAfterReturn, std::string SaveKey,
                    platform::Color defaultCarValues);

    // Previews red, green and blue; keeps the alpha the car shows (the neon switches on at 1).
    void onTuneChanged(platform::Color value) override;
    // Pays, then stores the colour the car shows now, alpha included.
    bool Buy(int price) override;
    // Switches the neon off and stores that at once, free of charge.
    void OffNeon();
    void AlphaSliderValueChanged(float value);
    // Puts back the stored colour (or the default) and closes the shop.
    void DiscardTune();

    int price = 500;

  private:
    void StoreCurrentColor();

    platform::Ref<ColorTuneShopUI> _UiShop;
};

}  // namespace cardrive
