#pragma once

#include "garage/CarShopData.h"
#include "platform/vehicle/VehicleController.h"
#include "tuning/CarTuneHandler.h"

namespace cardrive {

// The game's view of the vehicle package's generic fields: the one place that casts them.
inline const CarShopData* ShopDataOf(const platform::VehicleController& car) {
    return dynamic_cast<const CarShopData*>(car.data().get());
}
inline CarTuneHandler* TuneHandlerOf(const platform::VehicleController& car) {
    return dynamic_cast<CarTuneHandler*>(car.handler());
}

}  // namespace cardrive
