#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Handle.h"

namespace cardrive::platform {

class VehicleController;

// Hands out each car of the scene once it is ready to drive. The package's own parts (the follow
// camera) listen through this; who creates the cars is the game's business.
class VehicleSource {
  public:
    using Listener = std::function<void(VehicleController*)>;
    virtual ~VehicleSource() = default;
    // The listener runs for every later car until the owner is destroyed or it unsubscribes.
    virtual std::uint64_t SubscribeVehicle(const EngineObject* owner, Listener listener) = 0;
    virtual void UnsubscribeVehicle(std::uint64_t token) = 0;
};

}  // namespace cardrive::platform
