#pragma once

#include <vector>

#include "platform/core/Event.h"
#include "platform/data/References.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

class Text;

// A pressable button. Authored bindings (data field "onClick") and listeners the game adds at
// run time (onClick) are kept apart, so the game can drop every listener it added without
// losing what the scene author wired.
class Button : public Selectable {
  public:
    static void Reflect(TypeBuilder<Button>& type);

    // Runtime listeners. Subscribe here; RemoveAllListeners clears them.
    Event<> onClick;

    // Removes every runtime listener; the authored bindings stay.
    void RemoveAllListeners() { onClick.Clear(); }

    // Runs the authored bindings, then the runtime listeners, when the button is active,
    // enabled and interactable. Returns whether the press happened.
    bool Press();

    const std::vector<Binding>& AuthoredBindings() const { return _onClickBindings; }
    void AddAuthoredBinding(Binding binding) { _onClickBindings.push_back(std::move(binding)); }

  private:
    void PressFromBinding() { Press(); }
    std::vector<Binding> _onClickBindings;
};

// The text shown on a button (the first in its children), or null.
Text* ButtonLabel(Button& button);

}  // namespace cardrive::platform
