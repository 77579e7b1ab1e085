#include "AllGameTypes.h"

namespace cardrive {

void RegisterAllGameTypes(platform::TypeRegistry&) {}

}  // namespace cardrive
