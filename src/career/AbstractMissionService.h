#pragma once

#include "platform/core/Component.h"

namespace cardrive {

// A working part of a mission. Only its mission root switches it on (when the mission starts)
// and off (at the outcome), in the order of the root's service list.
class AbstractMissionService : public platform::Component {
  public:
    virtual void EnableService() = 0;
    virtual void DisableService() = 0;
};

}  // namespace cardrive
