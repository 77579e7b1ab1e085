/*
 * Decides whether a widget can take a player's input, and exposes its interactable flag to data
 * and bindings.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"

namespace cardrive::platform {

namespace {
bool InClosingHierarchy(const GameObject& object) {
    // Starts at the object itself and climbs to the root, so a destroyed ancestor is enough.
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (t->Owner().IsDestroyPending()) return true;
    }
    return false;
}
}  // namespace

bool Selectable::IsOperable() const {
    return _interactable && IsActiveAndEnabled() && !InClosingHierarchy(gameObject());
}

void Selectable::Reflect(TypeBuilder<Selectable>& type) {
    type.Field("interactable", &Selectable::_interactable)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace cardrive::platform
