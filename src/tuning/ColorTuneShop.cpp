/*
 * Runs a colour shop between its screen and one tune component of the car. Previews are written
 * straight onto the car, while the preferences store keeps the colour to return to. Initialize
 * comes first, since it supplies the tune and key the other methods work on, and hands the screen
 * its callbacks. Buying or switching neon off also saves the four channels. Leaving writes the
 * saved channels back over any preview and destroys the shop's object; a successful purchase
 * leaves the same way and so rereads the colour just saved.
 */
#include "tuning/ColorTuneShop.h"

#include "platform/prefs/PreferencesStore.h"
#include "tuning/ColorTunes.h"
#include "tuning/IAlphaChangable.h"
#include "tuning/IOffableTune.h"

namespace cardrive {

using platform::Color;

void ColorTuneShop::Reflect(platform::TypeBuilder<ColorTuneShop>& type) {
    type.Field("_UiShop", &ColorTuneShop::_UiShop)
        .Field("price", &ColorTuneShop::price)
        .Range(platform::NumberRange::NotNegative());
}

void ColorTuneShop::Initialize(bool IsNeon, bool IsAlphaSliderNeed,
                               TuneComponent<Color>* tuneComponent, MoneyService* money,
                               std::function<void()> _actionAfterReturn, std::string SaveKey,
                               Color defaultCarValues) {
    InitilizeTuneComponent(tuneComponent, money, std::move(SaveKey), defaultCarValues);
    // The callbacks hold this reference and test it on each call, so one that fires after the shop
    // has gone leaves it alone, and a purchase then reports false.
    platform::Ref<ColorTuneShop> self(this);
    OnBuyColor buy = [self] { return self ? self->Buy(self->price) : false; };
    auto changed = [self](Color c) {
        if (self) self->onTuneChanged(c);
    };
    auto alpha = [self](float a) {
        if (self) self->AlphaSliderValueChanged(a);
    };
    auto offNeon = [self] {
        if (self) self->OffNeon();
    };
    // The caller's step runs after the stored colour is back on the car, and it runs even when the
    // shop itself no longer exists.
    auto back = [self, after = std::move(_actionAfterReturn)] {
        if (self) self->DiscardTune();
        if (after) after();
    };
    Color initial = tuneComponent ? tuneComponent->GetCurrentValue() : defaultCarValues;
    if (ColorTuneShopUI* ui = _UiShop.Get()) {
        ui->Initilize(IsNeon, IsAlphaSliderNeed, buy, changed, alpha, offNeon, back, initial);
    } else {
        platform::Log::Error("ColorTuneShop on '" + gameObject().name() +
                             "' has no screen (_UiShop)");
    }
}

void ColorTuneShop::ShowTitle(const std::string& title) {
    if (ColorTuneShopUI* ui = _UiShop.Get()) ui->ShowTitleAndPrice(title, price);
}

void ColorTuneShop::onTuneChanged(Color value) {
    TuneComponent<Color>* tune = _tune.Get();
    if (!tune) return;
    // Neon may be switched off at alpha 0, where a picked hue would not show, so it goes to 1.
    // Other tunes keep their alpha: glass at 0.6 given pure red becomes (1, 0, 0, 0.6).
    float alpha = dynamic_cast<NeonTuneComponent*>(tune) ? 1.0f : tune->GetCurrentValue().a;
    tune->ChangeTune(Color{value.r, value.g, value.b, alpha});
}

// The colour is read back from the component, not from the screen, so an alpha set through the
// slider is saved along with the picked hue.
void ColorTuneShop::StoreCurrentColor() {
    TuneComponent<Color>* tune = _tune.Get();
    auto* prefs = world().services().prefs;
    if (!tune || !prefs) return;
    Color c = tune->GetCurrentValue();
    prefs->SetFloat(_saveKey + "r", c.r);
    prefs->SetFloat(_saveKey + "g", c.g);
    prefs->SetFloat(_saveKey + "b", c.b);
    prefs->SetFloat(_saveKey + "a", c.a);
}

bool ColorTuneShop::Buy(int cost) {
    // With its car gone there is no colour to store: take no money for it.
    if (!_tune) {
        platform::Log::Error("colour shop '" + _saveKey + "': the car has gone; nothing is sold");
        return false;
    }
    // Saving waits for the payment to succeed. After a refused purchase the old colour is still
    // stored, and DiscardTune can bring it back.
    if (!TuneShop<Color>::Buy(cost)) return false;
    StoreCurrentColor();
    return true;
}

void ColorTuneShop::OffNeon() {
    // This casts sideways to a second base class, which works for NeonTuneComponent because it
    // derives from both; body and glass tunes give null here.
    auto* offable = dynamic_cast<IOffableTune*>(_tune.Get());
    if (!offable) {
        platform::Log::Error("ColorTuneShop: OffNeon on a tune that cannot be switched off");
        return;
    }
    offable->OffTune();
    StoreCurrentColor();
}

void ColorTuneShop::AlphaSliderValueChanged(float value) {
    auto* alpha = dynamic_cast<IAlphaChangable*>(_tune.Get());
    if (!alpha) {
        platform::Log::Error("ColorTuneShop: an alpha change on a tune without opacity");
        return;
    }
    alpha->ChangeAlpha(value);
}

void ColorTuneShop::DiscardTune() {
    auto* prefs = world().services().prefs;
    if (TuneComponent<Color>* tune = _tune.Get(); tune && prefs) {
        const Color& d = _defaultValues;
        tune->ChangeTune(
            Color{prefs->GetFloat(_saveKey + "r", d.r), prefs->GetFloat(_saveKey + "g", d.g),
                  prefs->GetFloat(_saveKey + "b", d.b), prefs->GetFloat(_saveKey + "a", d.a)});
    }
    // This stands outside the check above, so the shop closes even when the car or the store is
    // missing.
    world().Destroy(&gameObject());
}

}  // namespace cardrive
