#pragma once

#include "garage/CarShopData.h"
#include "shell/IGettingCar.h"

namespace cardrive {

// Announces the shop record of each new car, just before the car itself.
class IGettingShopData {
  public:
    virtual ~IGettingShopData() = default;
    virtual CarListenerToken SubscribeOnGettingShopData(const platform::EngineObject* owner,
                                                        OnGetData<const CarShopData*> listener) = 0;
    virtual void UnsubscribeOnGettingShopData(CarListenerToken token) = 0;
};

}  // namespace cardrive
