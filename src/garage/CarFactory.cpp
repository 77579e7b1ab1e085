#include "garage/CarFactory.h"

#include "garage/CarAccess.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "shell/AssetsUnloader.h"

namespace cardrive {

using platform::Log;

platform::Routine CarFactory::Create(platform::World& world, int index) {
    const std::uint64_t request = ++_latestRequest;
    // A car of an older request that is still restoring its tune will never be announced.
    if (platform::GameObject* older = _pendingCar.Get()) {
        world.Destroy(older);
        _pendingCar.Reset();
    }
    platform::AssetSystem& assets = *world.services().assets;
    const std::string key = CarKey(index);
    // The handle gives the load back on every way out that does not hand it to the release
    // registry, including the scene going away mid-load, which destroys this routine at its wait.
    platform::AssetHandle handle = assets.LoadAsync(key);
    co_await platform::WaitFor{handle};

    if (!IsLatest(request)) co_return;
    if (!handle->Succeeded() || !handle->Template()) {
        Log::Error("car template '" + key + "' failed to load" +
                   (handle->Error().empty() ? std::string() : ": " + handle->Error()));
        _onCarFailed.Invoke(index);
        co_return;
    }
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (SpawnPoint* point = _spawnPosition.Get()) {
        position = point->transform().Position();
        rotation = point->transform().Rotation();
    }
    platform::GameObject* object =
        platform::Instantiate(world, *handle->Template(), nullptr, position, rotation);
    platform::VehicleController* car =
        object ? object->GetComponent<platform::VehicleController>() : nullptr;
    if (!car) {
        Log::Error("car template '" + key + "' has no VehicleController on its root");
        if (object) world.Destroy(object);
        _onCarFailed.Invoke(index);
        co_return;
    }
    _pendingCar = platform::Ref<platform::GameObject>(object);
    platform::Ref<platform::VehicleController> carRef(car);
    CarTuneHandler* handler = TuneHandlerOf(*car);
    if (!handler) {
        Log::Error("car template '" + key +
                   "': its VehicleController._handler is not a CarTuneHandler; "
                   "the car is shown without its stored tune");
        CarReady(car, request);
    } else if (handler->IsLoaded()) {
        CarReady(car, request);
    } else {
        // Tied to the car: if the car goes first, the step never runs.
        handler->_onLoadingCompleted.Subscribe(
            object, [this, life = std::weak_ptr<int>(_life), carRef, request] {
                if (!life.expired() && carRef) CarReady(carRef.Get(), request);
            });
    }
    AssetsUnloader::RegisterAsset(std::move(handle));
}

void CarFactory::CarReady(platform::VehicleController* car, std::uint64_t request) {
    if (!IsLatest(request)) {
        car->world().Destroy(&car->gameObject());
        return;
    }
    _pendingCar.Reset();
    _onCarInstantiated.Invoke(car);
}

}  // namespace cardrive
