#include "platform/PlatformTypes.h"

#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

void RegisterPlatformTypes(TypeRegistry&) {}

}  // namespace cardrive::platform
