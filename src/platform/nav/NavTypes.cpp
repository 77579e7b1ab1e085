/*
 * Makes NavMeshSurface known to the given registry under its own name as a string.
 */
#include "platform/nav/NavTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/nav/NavMeshSurface.h"

namespace cardrive::platform {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.RegisterComponent<NavMeshSurface>("NavMeshSurface");
}

}  // namespace cardrive::platform
