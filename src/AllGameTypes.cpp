/*
 * Gathers the game's type registration in one call, which hands the same registry to each module
 * in turn; a module with types of its own needs a line in it.
 */
#include "AllGameTypes.h"

#include "career/CareerTypes.h"
#include "city/CityTypes.h"
#include "garage/GarageTypes.h"
#include "prize_case/PrizeCaseTypes.h"
#include "settings/SettingsTypes.h"
#include "shell/ShellTypes.h"
#include "tuning/TuningTypes.h"

namespace cardrive {

void RegisterAllGameTypes(platform::TypeRegistry& registry) {
    RegisterShellTypes(registry);
    RegisterTuningTypes(registry);
    RegisterGarageTypes(registry);
    RegisterCareerTypes(registry);
    RegisterPrizeCaseTypes(registry);
    RegisterSettingsTypes(registry);
    RegisterCityTypes(registry);
}

}  // namespace cardrive
