/*
 * Enters the city's component types in the type registry and then hands the same registry to the
 * city's content rules. It is a single pass with no state of its own, so a component class added
 * to the city needs a line here as well as its header above.
 */
#include "city/CityTypes.h"

#include "city/BreakableObject.h"
#include "city/CityContentRules.h"
#include "city/CityMissionDoneMarker.h"
#include "city/CityMissionExit.h"
#include "city/ConfigureBreakableObjects.h"
#include "city/CounterUI.h"
#include "city/DistanceCounter.h"
#include "city/MissionCityStarter.h"
#include "city/MissionFinder.h"
#include "city/ScoreConverterToMoney.h"
#include "city/ScoreConverterUI.h"
#include "city/Speedometer.h"
#include "city/StatisticTilePrefab.h"
#include "city/StatisticUI.h"
#include "city/TopStatsController.h"

namespace cardrive {

void RegisterCityTypes(platform::TypeRegistry& registry) {
    // Each string repeats its class name by hand and the compiler does not tie the two together:
    // renaming a class leaves its registered name as it was.
    registry.RegisterComponent<ScoreConverterToMoney>("ScoreConverterToMoney");
    registry.RegisterComponent<ScoreConverterUI>("ScoreConverterUI");
    registry.RegisterComponent<TopStatsController>("TopStatsController");
    registry.RegisterComponent<StatisticUI>("StatisticUI");
    registry.RegisterComponent<StatisticTilePrefab>("StatisticTilePrefab");
    registry.RegisterComponent<DistanceCounter>("DistanceCounter");
    registry.RegisterComponent<CounterUI>("CounterUI");
    registry.RegisterComponent<Speedometer>("Speedometer");
    registry.RegisterComponent<MissionCityStarter>("MissionCityStarter");
    registry.RegisterComponent<CityMissionDoneMarker>("CityMissionDoneMarker");
    registry.RegisterComponent<CityMissionExit>("CityMissionExit");
    // Declared beside MissionCityStarter in its header, so it has no include of its own;
    // MissionFinderUI and MiniMapCamera likewise come with MissionFinder.h.
    registry.RegisterComponent<MissionCityUiListener>("MissionCityUiListener");
    registry.RegisterComponent<MissionFinder>("MissionFinder");
    registry.RegisterComponent<MissionFinderUI>("MissionFinderUI");
    registry.RegisterComponent<MiniMapCamera>("MiniMapCamera");
    registry.RegisterComponent<BreakableObject>("BreakableObject");
    registry.RegisterComponent<ConfigureBreakableObjects>("ConfigureBreakableObjects");
    registry.RegisterComponent<FreezeGlobalRotation>("FreezeGlobalRotation");
    RegisterCityContentRules(registry);
}

}  // namespace cardrive
