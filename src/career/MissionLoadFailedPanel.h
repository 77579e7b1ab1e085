#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// Tells the player that a mission could not be loaded; its button (authored) leads back to the
// garage. Hidden until shown.
class MissionLoadFailedPanel : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionLoadFailedPanel>& type);

    void Show(const std::string& message);

    platform::Ref<platform::Text> _message;
};

}  // namespace cardrive
