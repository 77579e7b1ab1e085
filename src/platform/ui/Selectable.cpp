#include "platform/ui/Selectable.h"

namespace cardrive::platform {

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::_interactable)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace cardrive::platform
