#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// Lets an authored button show or hide a panel: bindings call components, and this one
// switches its own object ("SetActive" with a bool).
class ActiveSwitch : public Component {
  public:
    static void Reflect(TypeBuilder<ActiveSwitch>& type) {
        type.Operation("SetActive", &ActiveSwitch::SetActive);
    }
    void SetActive(bool active);
};

}  // namespace cardrive::platform
