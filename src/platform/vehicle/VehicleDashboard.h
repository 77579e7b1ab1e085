#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSource.h"

namespace cardrive::platform {

// The dashboard values of the player's car: refreshed every frame from the car announced last
// by its source while that car exists, can be controlled and is not driven from outside;
// otherwise the last values stay.
class VehicleDashboard : public Component {
  public:
    static void Reflect(TypeBuilder<VehicleDashboard>& type);

    float speedKmh() const { return _speedKmh; }
    float rpm() const { return _rpm; }
    int gear() const { return _gear; }
    VehicleController* car() const { return _car.Get(); }
    void SetCar(VehicleController* car) { _car = Ref<VehicleController>(car); }

    void Awake() override;
    void Update() override;

  private:
    Ref<VehicleSource> _carSource;
    Ref<VehicleController> _car;
    float _speedKmh = 0.0f;
    float _rpm = 0.0f;
    int _gear = 1;
};

}  // namespace cardrive::platform
