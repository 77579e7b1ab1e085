#include "AllGameTypes.h"

#include "shell/ShellTypes.h"

namespace cardrive {

void RegisterAllGameTypes(platform::TypeRegistry& registry) { RegisterShellTypes(registry); }

}  // namespace cardrive
