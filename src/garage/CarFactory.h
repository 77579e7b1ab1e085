#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "garage/SpawnPoint.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive {

// Loads car templates and creates cars at the spawn point. Only the newest request counts: a
// car from an older request is destroyed as soon as a newer one starts (or, if it was still
// loading, never created), so a quick succession of choices never leaves two cars behind.
class CarFactory {
  public:
    explicit CarFactory(platform::Ref<SpawnPoint> spawnPosition) : _spawnPosition(spawnPosition) {}

    // Called when a created car has finished loading its tune.
    platform::Event<platform::VehicleController*> _onCarInstantiated;
    // Called with the catalogue index when its template failed to load or has no car on it.
    platform::Event<int> _onCarFailed;

    // The routine that loads and creates car `index`; the owner runs it.
    platform::Routine Create(platform::World& world, int index);

    static std::string CarKey(int index) { return "Car_" + std::to_string(index); }

  private:
    bool IsLatest(std::uint64_t request) const { return request == _latestRequest; }
    void CarReady(platform::VehicleController* car, std::uint64_t request);

    platform::Ref<SpawnPoint> _spawnPosition;
    std::uint64_t _latestRequest = 0;
    platform::Ref<platform::GameObject> _pendingCar;
    // Steps left on a car's tune handler check this first: the factory may go before the car.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace cardrive
