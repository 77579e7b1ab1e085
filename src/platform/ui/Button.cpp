/*
 * A press first raises the UI system's onButtonPressed event, then runs the authored bindings,
 * then the runtime listeners, all within the one call to Press.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

void Button::Reflect(TypeBuilder<Button>& type) {
    type.Field("interactable", &Button::_interactable)
        .Field("onClick", &Button::_onClickBindings)
        .Operation("Press", &Button::PressFromBinding)
        .Operation("SetInteractable", &Button::SetInteractable);
}

bool Button::Press() {
    if (!IsOperable()) return false;
    // Copies: a binding or listener may destroy this button (a dialog closing itself).
    const std::vector<Binding> bindings = _onClickBindings;
    const Event<> listeners = onClick;
    // The world is reached before this button's own handlers run; from the first binding on, only
    // the local copies are used, since the button may be gone.
    if (auto* ui = world().GetSystem<UiSystem>()) ui->onButtonPressed.Invoke();
    for (const Binding& binding : bindings) binding.Invoke();
    listeners.Invoke();
    return true;
}

Text* ButtonLabel(Button& button) {
    return button.gameObject().GetComponentInChildren<Text>(true);
}

}  // namespace cardrive::platform
