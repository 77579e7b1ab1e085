/*
 * Fills the inherited service list from the object's own hierarchy and registers that step as an
 * operation. The list is not cleared first, so a second call appends the same props again.
 */
#include "career/ParkignMission.h"

#include "career/CollisionProps.h"
#include "platform/core/GameObject.h"

namespace cardrive {

void ParkignMission::Reflect(platform::TypeBuilder<ParkignMission>& type) {
    ReflectRoot(type);
    type.Operation("AddAllCollisionProps", &ParkignMission::AddAllCollisionProps);
}

void ParkignMission::AddAllCollisionProps() {
    std::vector<CollisionProps*> props;
    gameObject().GetComponentsInChildren(props);
    for (CollisionProps* prop : props) _services.emplace_back(prop);
}

}  // namespace cardrive
