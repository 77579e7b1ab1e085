/*
 * Shows a switch as an icon and reports its clicks; Instantiate is both the setup and the step
 * each click repeats.
 */
#include "settings/ToggleButton.h"

namespace cardrive {

void ToggleButton::Reflect(platform::TypeBuilder<ToggleButton>& type) {
    type.Field("_offIcon", &ToggleButton::_offIcon)
        .Field("_onIcon", &ToggleButton::_onIcon)
        .Field("_button", &ToggleButton::_button)
        .Field("_icon", &ToggleButton::_icon);
}

void ToggleButton::Instantiate(bool _currentValue, std::function<void(bool)> _toggleAction) {
    platform::Button* button = _button.Get();
    // Removes every listener on the button, so a repeated setup does not stack a second one.
    if (button) button->RemoveAllListeners();
    if (platform::Image* icon = _icon.Get()) icon->SetSprite(_currentValue ? _onIcon : _offIcon);
    if (!button) return;
    platform::Ref<ToggleButton> self(this);
    button->onClick.Subscribe(this, [self, value = _currentValue, action = _toggleAction] {
        // From true, a click calls action(false) and then shows the off icon; the next click
        // reports true. The action may destroy the widget, hence the check of self after it.
        if (action) action(!value);
        if (self) self->Instantiate(!value, action);
    });
}

}  // namespace cardrive
