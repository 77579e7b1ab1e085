/*
 * Keeps one car in the scene: SpawnCar destroys the current one, starts the factory's loading
 * routine and raises the overlay. The factory reports back later, either to OnCarReady, which sets
 * the car up and announces it, or to OnCarFailed, which falls back to car 0. The requested index
 * is kept in the preferences, where Start finds it again. Both fallbacks, for a failed car and for
 * one not owned, go through SpawnCar(0) and so overwrite that index.
 */
#include "garage/CarSpawner.h"

#include "garage/CarAccess.h"
#include "garage/CarOwnership.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Log;

void CarSpawner::Reflect(platform::TypeBuilder<CarSpawner>& type) {
    type.Field("_spawnPosition", &CarSpawner::_spawnPosition)
        .Field("_vehicleCount", &CarSpawner::_vehicleCount)
        .Field("_loader", &CarSpawner::_loader)
        .Field("IsEngineUsed", &CarSpawner::IsEngineUsed)
        .Field("IsCarHeldStill", &CarSpawner::IsCarHeldStill)
        .Field("IsOwnedCarOnly", &CarSpawner::IsOwnedCarOnly)
        .Operation("SpawnCar", &CarSpawner::SpawnCar);
}

CarListenerToken CarSpawner::SubscribeOnGettingCar(
    const platform::EngineObject* owner, OnGetData<platform::VehicleController*> listener) {
    return _onGettingCar.Subscribe(owner, std::move(listener));
}
void CarSpawner::UnsubscribeOnGettingCar(CarListenerToken token) {
    _onGettingCar.Unsubscribe(token);
}
CarListenerToken CarSpawner::SubscribeOnGettingShopData(const platform::EngineObject* owner,
                                                        OnGetData<const CarShopData*> listener) {
    return _onGettingCarShopData.Subscribe(owner, std::move(listener));
}
void CarSpawner::UnsubscribeOnGettingShopData(CarListenerToken token) {
    _onGettingCarShopData.Unsubscribe(token);
}

CarListenerToken CarSpawner::SubscribeOnCarFailed(const platform::EngineObject* owner,
                                                  OnGetData<int> listener) {
    return _onCarNotCreated.Subscribe(owner, std::move(listener));
}

// Built on first use, because SpawnCar can be called before Start. The two subscriptions are made
// in the same step, so a later call adds no second pair.
CarFactory& CarSpawner::Factory() {
    if (!_factory) {
        _factory = std::make_unique<CarFactory>(_spawnPosition);
        _factory->_onCarInstantiated.Subscribe(
            this, [this](platform::VehicleController* car) { OnCarReady(car); });
        _factory->_onCarFailed.Subscribe(this, [this](int index) { OnCarFailed(index); });
    }
    return *_factory;
}

void CarSpawner::Start() {
    Factory();
    auto* prefs = world().services().prefs;
    SpawnCar(prefs ? prefs->GetInt(StringConstants::CurrentCarIndexKey, 0) : 0);
}

void CarSpawner::OnDisable() {
    // A disabled spawner announces nothing more; enabling it again does not bring this back.
    if (_factory) _factory->_onCarInstantiated.Clear();
}

void CarSpawner::SpawnCar(int index) {
    if (index < 0 || index >= _vehicleCount) {
        Log::Warning("car index " + std::to_string(index) + " (from '" +
                     StringConstants::CurrentCarIndexKey +
                     "' or a caller) is outside the catalogue of " + std::to_string(_vehicleCount) +
                     " cars; car 0 is spawned instead");
        index = 0;
    }
    // The old car goes before the new one is requested, so currentCar() is null until OnCarReady
    // accepts a car.
    if (platform::VehicleController* current = _currentCar.Get()) {
        world().Destroy(&current->gameObject());
        _currentCar.Reset();
    }
    StartRoutine(Factory().Create(world(), index));
    if (Loader* loader = _loader.Get()) loader->StartLoading();
    // Stored at the request, not on arrival, and after the range check: with 5 cars, a request for
    // 7 stores 0.
    if (auto* prefs = world().services().prefs)
        prefs->SetInt(StringConstants::CurrentCarIndexKey, index);
}

void CarSpawner::OnCarReady(platform::VehicleController* car) {
    // A refused car leaves here before it becomes current or is announced. The overlay is not
    // lowered, since IsDrivable has already requested car 0.
    if (IsOwnedCarOnly && !IsDrivable(*car)) return;
    _currentCar = platform::Ref<platform::VehicleController>(car);
    if (!IsEngineUsed) car->StopEngine();
    if (IsCarHeldStill) car->SetHeldStill(true);
    _onGettingCarShopData.Invoke(ShopDataOf(*car));
    _onGettingCar.Invoke(car);
    if (Loader* loader = _loader.Get()) loader->DisableLoading();
}

bool CarSpawner::IsDrivable(platform::VehicleController& car) {
    const CarShopData* data = ShopDataOf(car);
    auto* prefs = world().services().prefs;
    // Car 0 must pass without an ownership test, or the fallback below would refuse it and request
    // it again without end. Without a shop record or preferences there is nothing to judge by, so
    // the car passes too.
    if (!data || !prefs || data->index == 0) return true;
    // Here no career is at hand: a chapter's car counts once the garage has marked it.
    if (CarOwnership::IsOwned(*data, *prefs, nullptr)) return true;
    Log::Warning("car " + std::to_string(data->index) + " (from '" +
                 StringConstants::CurrentCarIndexKey +
                 "') is not owned and cannot be driven; car 0 is spawned instead");
    world().Destroy(&car.gameObject());
    SpawnCar(0);
    return false;
}

void CarSpawner::OnCarFailed(int index) {
    if (Loader* loader = _loader.Get()) loader->DisableLoading();
    // Car 0 is the last resort: when it fails, nothing more is requested and listeners get -1.
    // After any other failure they get 0 as soon as car 0 is requested.
    if (index != 0) {
        Log::Warning("falling back to car 0 after car " + std::to_string(index) +
                     " failed to load");
        SpawnCar(0);
        _onCarNotCreated.Invoke(0);
    } else {
        _onCarNotCreated.Invoke(-1);
    }
}

}  // namespace cardrive
