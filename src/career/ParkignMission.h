#pragma once

#include "career/AbstractMissionRoot.h"

namespace cardrive {

// The mission root of every parking mission template.
class ParkignMission : public AbstractMissionRoot {
  public:
    static void Reflect(platform::TypeBuilder<ParkignMission>& type);

    // Authoring: appends every CollisionProps on this object and its active descendants to the
    // service list, in the order found.
    void AddAllCollisionProps();
};

}  // namespace cardrive
