#pragma once

#include <memory>

#include "garage/CarFactory.h"
#include "garage/IGettingShopData.h"
#include "garage/SpawnPoint.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"
#include "shell/IGettingCar.h"
#include "shell/Loader.h"

namespace cardrive {

// Creates the current car of the scene at the spawn point and announces each new car, shop
// record first, to everyone who listens; the overlay covers the scene while a car loads.
class CarSpawner : public platform::Component, public IGettingCar, public IGettingShopData {
  public:
    static void Reflect(platform::TypeBuilder<CarSpawner>& type);

    CarListenerToken SubscribeOnGettingCar(
        const platform::EngineObject* owner,
        OnGetData<platform::VehicleController*> listener) override;
    void UnsubscribeOnGettingCar(CarListenerToken token) override;
    CarListenerToken SubscribeOnGettingShopData(const platform::EngineObject* owner,
                                                OnGetData<const CarShopData*> listener) override;
    void UnsubscribeOnGettingShopData(CarListenerToken token) override;
    // Called after a requested car could not be created, with the catalogue index spawned in
    // its place, or -1 when none is (car 0 itself failed): whoever tracks the shown car follows.
    CarListenerToken SubscribeOnCarFailed(const platform::EngineObject* owner,
                                          OnGetData<int> listener);

    void Start() override;
    void OnDisable() override;

    // Replaces the current car by catalogue car `index`; the car is announced later. An index
    // outside the catalogue spawns car 0 (with a warning), so a damaged store cannot strand
    // the player without a car.
    void SpawnCar(int index);

    int vehicleCount() const { return _vehicleCount; }
    platform::VehicleController* currentCar() const { return _currentCar.Get(); }

    bool IsEngineUsed = true;
    // A car on show: it stands still wherever it is placed.
    bool IsCarHeldStill = false;
    // Scenes where the car is driven: a car the player does not own is never announced there;
    // car 0 comes in its place. The garage shows every car, behind its lock panel.
    bool IsOwnedCarOnly = false;

  private:
    CarFactory& Factory();
    void OnCarReady(platform::VehicleController* car);
    // False (and car 0 on its way) for a car the player may not drive here.
    bool IsDrivable(platform::VehicleController& car);
    void OnCarFailed(int index);

    platform::Ref<SpawnPoint> _spawnPosition;
    int _vehicleCount = 1;
    platform::Ref<Loader> _loader;
    platform::Ref<platform::VehicleController> _currentCar;
    std::unique_ptr<CarFactory> _factory;
    platform::Event<platform::VehicleController*> _onGettingCar;
    platform::Event<const CarShopData*> _onGettingCarShopData;
    platform::Event<int> _onCarNotCreated;
};

}  // namespace cardrive
