#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// On a city mission's result panel: driving on leaves the mission behind, its props, its clock
// and the panel itself, and the city is free roam again.
class CityMissionExit : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CityMissionExit>& type);

    void DriveOn();
};

}  // namespace cardrive
