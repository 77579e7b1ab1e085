#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shell/MoneyService.h"
#include "shell/PopUpController.h"
#include "tuning/TuneComponent.h"

namespace cardrive {

// The logic behind one tune screen: previews on the car, takes payment, stores what was
// bought and puts the car back to what is stored when the player leaves.
template <class T>
class TuneShop : public platform::Component {
  public:
    // Pays `price` from the wallet; when the wallet refuses, shows the can't-pay dialog.
    virtual bool Buy(int price) {
        MoneyService* money = _money.Get();
        if (money && money->CanSpendMoney(price)) {
            money->SpendMoney(price);
            return true;
        }
        if (!money) platform::Log::Error("tune shop '" + gameObject().name() + "' has no wallet");
        PopUpController::ShowAdsPopUp(world());
        return false;
    }
    virtual void onTuneChanged(T value) = 0;
    virtual T GetCurrentValue() {
        TuneComponent<T>* tune = _tune.Get();
        return tune ? tune->GetCurrentValue() : T{};
    }

    void InitilizeTuneComponent(TuneComponent<T>* tune, MoneyService* money, std::string SaveKey,
                                T defaultCarTune) {
        _tune = platform::Ref<TuneComponent<T>>(tune);
        _money = platform::Ref<MoneyService>(money);
        _saveKey = std::move(SaveKey);
        _defaultValues = std::move(defaultCarTune);
    }

    const std::string& saveKey() const { return _saveKey; }

  protected:
    platform::Ref<MoneyService> _money;
    std::string _saveKey;
    platform::Ref<TuneComponent<T>> _tune;
    T _defaultValues{};
};

}  // namespace cardrive
