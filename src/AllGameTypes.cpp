#include "AllGameTypes.h"

#include "career/CareerTypes.h"
#include "garage/GarageTypes.h"
#include "shell/ShellTypes.h"
#include "tuning/TuningTypes.h"

namespace cardrive {

void RegisterAllGameTypes(platform::TypeRegistry& registry) {
    RegisterShellTypes(registry);
    RegisterTuningTypes(registry);
    RegisterGarageTypes(registry);
    RegisterCareerTypes(registry);
}

}  // namespace cardrive
