/*
 * Passes the bool on to its own game object's active state.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/GameObject.h"

namespace cardrive::platform {

void ActiveSwitch::SetActive(bool active) {
    gameObject().SetActive(active);
}

}  // namespace cardrive::platform
