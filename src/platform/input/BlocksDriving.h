#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// Put on a screen that covers the car's controls (a mission's result panel, the loading
// overlay): while its object is active the player cannot drive; the on-screen pedals go and the
// devices no longer move the car (PlayerInput::CanPlayerDrive).
class BlocksDriving : public Component {
  public:
    static void Reflect(TypeBuilder<BlocksDriving>&) {}

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool _covering = false;  // counted in the world's input, to be uncounted exactly once
};

}  // namespace cardrive::platform
