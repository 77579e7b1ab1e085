#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// An authoring tool: gives every active object of a name (or each of its direct children)
// a collider and a mission obstacle, so a whole row of props can be set up at once.
class ConfigureBreakableObjects : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ConfigureBreakableObjects>& type);

    void ConfigureObjects();

    std::string _objectsName;
};

}  // namespace cardrive
