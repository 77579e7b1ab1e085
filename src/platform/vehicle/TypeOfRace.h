#pragma once

#include <cstdint>

namespace cardrive::platform {

// How the car is being driven: on the ground, sliding sideways, or in the air.
enum class TypeOfRace : std::int32_t { Drive = 0, Drift = 1, Jump = 2 };

}  // namespace cardrive::platform
