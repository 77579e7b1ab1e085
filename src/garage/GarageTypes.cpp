/*
 * Ties type names to the garage's classes in the registry it is given, then adds the garage's
 * content rule to the same registry.
 */
#include "garage/GarageTypes.h"

#include "garage/CarSelector.h"
#include "garage/CarShopData.h"
#include "garage/CarShopUiListener.h"
#include "garage/CarSpawner.h"
#include "garage/CarUnlocker.h"
#include "garage/GarageContentRules.h"
#include "garage/SpawnPoint.h"

namespace cardrive {

void RegisterGarageTypes(platform::TypeRegistry& registry) {
    registry.RegisterRecord<CarShopData>("CarShopData");
    registry.RegisterComponent<SpawnPoint>("SpawnPoint");
    // The content rule finds spawners in the scene files by this exact text, so changing it here
    // alone would leave their car counts unchecked.
    registry.RegisterComponent<CarSpawner>("CarSpawner");
    registry.RegisterComponent<CarSelector>("CarSelector");
    registry.RegisterComponent<CarShopUiListener>("CarShopUiListener");
    registry.RegisterComponent<CarLockPrefab>("CarLockPrefab");
    registry.RegisterComponent<CarUnlocker>("CarUnlocker");
    registry.RegisterComponent<RaceChoosePanel>("RaceChoosePanel");
    RegisterGarageContentRules(registry);
}

}  // namespace cardrive
