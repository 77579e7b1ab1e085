/*
 * Enters the package's components in the type registry, each under a name written out as a string.
 * Renaming a class therefore leaves its registered name unchanged until the string is edited too.
 */
#include "platform/vehicle/VehicleTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/FallRecovery.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace cardrive::platform {

void RegisterVehicleTypes(TypeRegistry& registry) {
    registry.RegisterComponent<VehicleWheel>("VehicleWheel");
    registry.RegisterComponent<VehicleController>("VehicleController");
    registry.RegisterComponent<FollowCamera>("FollowCamera");
    registry.RegisterComponent<VehicleDashboard>("VehicleDashboard");
    registry.RegisterComponent<FallRecovery>("FallRecovery");
}

}  // namespace cardrive::platform
