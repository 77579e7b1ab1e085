/*
 * Puts the tuning's record and components into the caller's type registry, each under a string
 * equal to its C++ class name, and then has the tuning content rules added to the same registry.
 * Nothing is kept here; the results go to the registry passed in.
 */
#include "tuning/TuningTypes.h"

#include "tuning/CarTuneHandler.h"
#include "tuning/ColorTuneShop.h"
#include "tuning/PrefabTuneShop.h"
#include "tuning/TuningContentRules.h"
#include "tuning/UiMainTuneSelector.h"

namespace cardrive {

void RegisterTuningTypes(platform::TypeRegistry& registry) {
    registry.RegisterRecord<PrefabItemToSell>("PrefabItemToSell");
    registry.RegisterComponent<BodyColorTune>("BodyColorTune");
    registry.RegisterComponent<GlassColorTune>("GlassColorTune");
    registry.RegisterComponent<NeonTuneComponent>("NeonTuneComponent");
    registry.RegisterComponent<MaterialTuneComponent>("MaterialTuneComponent");
    registry.RegisterComponent<RingTuneComponent>("RingTuneComponent");
    registry.RegisterComponent<CarTuneHandler>("CarTuneHandler");
    registry.RegisterComponent<ColorTuneShop>("ColorTuneShop");
    registry.RegisterComponent<ColorTuneShopUI>("ColorTuneShopUI");
    registry.RegisterComponent<PrefabTuneShop>("PrefabTuneShop");
    registry.RegisterComponent<PrefabTuneShopUI>("PrefabTuneShopUI");
    registry.RegisterComponent<ButtonTuneShopComponent>("ButtonTuneShopComponent");
    registry.RegisterComponent<UiMainTuneSelector>("UiMainTuneSelector");
    // Comes last, so the rules are added to a registry that has already been given the tuning
    // types.
    RegisterTuningContentRules(registry);
}

}  // namespace cardrive
