/*
 * Makes BlocksDriving known to the given registry under its own name as a string.
 */
#include "platform/input/InputTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/input/BlocksDriving.h"

namespace cardrive::platform {

void RegisterInputTypes(TypeRegistry& registry) {
    registry.RegisterComponent<BlocksDriving>("BlocksDriving");
}

}  // namespace cardrive::platform
