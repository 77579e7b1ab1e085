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

    // Active in the hierarchy, enabled and interactable, and not on a panel that is closing:
    // what a player's input requires. A destroyed panel lingers until the frame's end, but a
    // second press in the same frame must reach the screen the first press left.
    bool IsOperable() const;

  protected:
    bool _interactable = true;
};

}  // namespace cardrive::platform
