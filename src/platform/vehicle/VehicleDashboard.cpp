/*
 * Shows the figures of whichever car the source announced last, copying them once a frame so
 * readers never query the car itself.
 */
#include "platform/vehicle/VehicleDashboard.h"

namespace cardrive::platform {

void VehicleDashboard::Reflect(TypeBuilder<VehicleDashboard>& type) {
    type.Field("_carSource", &VehicleDashboard::_carSource).Field("_car", &VehicleDashboard::_car);
}

void VehicleDashboard::Awake() {
    // With no source set nothing is subscribed, and the car changes only through SetCar.
    if (VehicleSource* source = _carSource.Get())
        source->SubscribeVehicle(this, [this](VehicleController* car) { SetCar(car); });
}

void VehicleDashboard::Update() {
    VehicleController* car = _car.Get();
    if (!car || !car->IsControllable() || car->IsDrivenFromOutside()) return;
    _speedKmh = car->SpeedKmh();
    _rpm = car->rpm();
    _gear = car->gear();
}

}  // namespace cardrive::platform
