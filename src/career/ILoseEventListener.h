#pragma once

#include "platform/core/Event.h"

namespace cardrive {

// A way of losing a mission: it calls Lose when the mission is lost, and the mission root adds
// its lose step to that list.
class ILoseEventListener {
  public:
    virtual ~ILoseEventListener() = default;
    virtual platform::Event<>& Lose() = 0;
};

}  // namespace cardrive
