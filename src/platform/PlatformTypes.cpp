/*
 * Passes one registry through the registration function of each engine module in turn, so the
 * types of a new module are registered here only once its own call is added to the list.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/InputTypes.h"
#include "platform/nav/NavTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicle/VehicleTypes.h"

namespace cardrive::platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterUiTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterVehicleTypes(registry);
    RegisterNavTypes(registry);
    RegisterInputTypes(registry);
}

}  // namespace cardrive::platform
