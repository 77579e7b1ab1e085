#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// Base of widgets the player can operate (button, slider, dropdown, colour picker). Hit testing
// only considers selectables that are active, enabled and interactable.
class Selectable : public Component {
  public:
    static void Reflect(TypeBuilder<Selectable>& type);

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    // Active in the hierarchy, enabled and interactable: what a player's input requires.
    bool IsOperable() const { return _interactable && IsActiveAndEnabled(); }

  protected:
    bool _interactable = true;
};

}  // namespace cardrive::platform
