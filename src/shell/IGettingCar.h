#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Handle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSource.h"

namespace cardrive {

// A callback taking one value.
template <class T>
using OnGetData = std::function<void(T)>;

using CarListenerToken = std::uint64_t;

// Announces each new car of the scene, tuned and ready. Listeners subscribe when they are
// created and get every later car; an owner's listener stops when the owner is destroyed.
// The vehicle package's own listeners (the follow camera) reach the same event as a
// VehicleSource.
class IGettingCar : public platform::VehicleSource {
  public:
    virtual CarListenerToken SubscribeOnGettingCar(
        const platform::EngineObject* owner, OnGetData<platform::VehicleController*> listener) = 0;
    virtual void UnsubscribeOnGettingCar(CarListenerToken token) = 0;

    std::uint64_t SubscribeVehicle(const platform::EngineObject* owner, Listener listener) final {
        return SubscribeOnGettingCar(owner, std::move(listener));
    }
    void UnsubscribeVehicle(std::uint64_t token) final { UnsubscribeOnGettingCar(token); }
};

}  // namespace cardrive
