#pragma once

#include "platform/core/Component.h"

namespace cardrive {

// Marks a pose: its object's position and rotation are where cars appear.
class SpawnPoint : public platform::Component {};

}  // namespace cardrive
