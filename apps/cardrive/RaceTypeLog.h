#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "CarCommands.h"
#include "platform/core/Handle.h"
#include "platform/vehicle/TypeOfRace.h"

namespace cardrive::platform {
class VehicleController;
}

namespace cardrive::app {

// Follows the player's car of a script run and writes each change of its driving style as it
// happens ("race type: Drift"), from inside the physics step that raised it, so changes that come
// and go within one frame are seen too. The car is picked up again after a scene change; a car
// held still on show is not followed.
class RaceTypeLog {
  public:
    explicit RaceTypeLog(std::ostream& out) : _out(out) {}
    ~RaceTypeLog();
    RaceTypeLog(const RaceTypeLog&) = delete;
    RaceTypeLog& operator=(const RaceTypeLog&) = delete;

    // Listens to the current player's car (call after every frame and car command).
    void Follow(platform::World& world);
    // `expect-race-types T...`: the changes since the last check, in order (numbers 0, 1, 2 or
    // the names Drive, Drift, Jump); "none" for no change. Starts a new list either way.
    CarCommandResult Expect(const std::vector<std::string>& args);

  private:
    void Changed(platform::TypeOfRace type);

    std::ostream& _out;
    platform::Ref<platform::VehicleController> _car;
    std::uint64_t _token = 0;
    platform::TypeOfRace _last = platform::TypeOfRace::Drive;
    std::vector<platform::TypeOfRace> _changes;
};

}  // namespace cardrive::app
