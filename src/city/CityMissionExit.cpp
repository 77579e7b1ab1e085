#include "city/CityMissionExit.h"

#include <vector>

#include "career/AbstractMissionRoot.h"
#include "platform/core/World.h"

namespace cardrive {

void CityMissionExit::Reflect(platform::TypeBuilder<CityMissionExit>& type) {
    type.Operation("DriveOn", &CityMissionExit::DriveOn);
}

void CityMissionExit::DriveOn() {
    // The city runs one mission at a time: whatever mission is left is the one this panel ends.
    std::vector<AbstractMissionRoot*> missions;
    world().FindObjectsOfType(missions);
    for (AbstractMissionRoot* mission : missions) {
        mission->DisableMission();
        world().Destroy(&mission->gameObject());
    }
    world().Destroy(&gameObject());
}

}  // namespace cardrive
