#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cardrive::platform {
class World;
class VehicleController;
}  // namespace cardrive::platform

namespace cardrive::app {

// What a driving command of a script did: 0 done, 1 an expectation failed, 2 a script error
// (the exit codes of a script run), with the reason.
struct CarCommandResult {
    int code = 0;
    std::string message;
};

// The player's car: the current car of the first active car spawner, else the first active
// vehicle controller of the scene.
platform::VehicleController* PlayerCar(platform::World& world);

// `input throttle=T steer=S brake=B handbrake=H` (any subset, held until changed) or
// `input release`.
CarCommandResult HoldInput(platform::World& world, const std::vector<std::string>& args);
// `teleport X Y Z [YAW] [KMH]`.
CarCommandResult Teleport(platform::World& world, const std::vector<std::string>& args);
// `teleport-to TARGET [KMH]`: an object path, or `@Type` for the first active object with a
// component of that registered type; the car faces the object's forward.
CarCommandResult TeleportTo(platform::World& world, const std::vector<std::string>& args);
// `load-scene NAME`, through the scene's own flow as a scene button does.
CarCommandResult LoadScene(platform::World& world, const std::vector<std::string>& args);
// `expect-car FIELD OP VALUE` with FIELD speed, race-type, grounded, x, y, z or yaw.
CarCommandResult ExpectCar(platform::World& world, const std::vector<std::string>& args);
// `log-car`: every field on one line.
CarCommandResult LogCar(platform::World& world, std::ostream& out);

}  // namespace cardrive::app
