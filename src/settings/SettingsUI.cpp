/*
 * Fills the settings screen from a set of values and passes each control's changes to the actions
 * it was given; it stores no setting itself. Initilize may run many times on one screen: the first
 * run records the dropdown as authored, and later runs drop the old listeners and restore that
 * state before wiring again. A control whose reference is empty is skipped, and an empty action is
 * not called.
 */
#include "settings/SettingsUI.h"

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace cardrive {

void SettingsUI::Reflect(platform::TypeBuilder<SettingsUI>& type) {
    type.Field("_fxToggleButton", &SettingsUI::_fxToggleButton)
        .Field("_musicToggleButton", &SettingsUI::_musicToggleButton)
        .Field("_carVolumeButton", &SettingsUI::_carVolumeButton)
        .Field("_returnButton", &SettingsUI::_returnButton)
        .Field("_musicVolumeSlider", &SettingsUI::_musicVolumeSlider)
        .Field("_fxVolumeSlider", &SettingsUI::_fxVolumeSlider)
        .Field("_qualityState", &SettingsUI::_qualityState)
        .Operation("Destroy", &SettingsUI::Destroy);
}

// Unsubscribes by token, so listeners that others added to these controls stay. The three switches
// are absent because ToggleButton::Instantiate clears its button's listeners itself.
void SettingsUI::DropOwnListeners() {
    if (auto* s = _musicVolumeSlider.Get()) s->onValueChanged.Unsubscribe(_musicToken);
    if (auto* s = _fxVolumeSlider.Get()) s->onValueChanged.Unsubscribe(_fxToken);
    if (auto* d = _qualityState.Get()) d->onValueChanged.Unsubscribe(_qualityToken);
    if (auto* b = _returnButton.Get()) b->onClick.Unsubscribe(_returnToken);
}

void SettingsUI::Initilize(std::function<void(bool)> _toggleFx,
                           std::function<void(bool)> _toggleMusic,
                           std::function<void(bool)> _toggleCar,
                           std::function<void(float)> _volumeFx,
                           std::function<void(float)> _volumeMusic,
                           std::function<void(int)> _changeQuality, std::function<void()> _return,
                           const SettingsValue& _currentValues) {
    platform::Dropdown* quality = _qualityState.Get();
    if (!_initialized) {
        _initialized = true;
        if (quality) {
            // Recorded before the level names are added, so that a later opening can start from
            // here; otherwise three level names would be listed twice on the second opening.
            _authoredQualityOptions = quality->options();
            _authoredQualityValue = quality->value();
        }
    } else {
        // Opened again: back to the screen as authored, so nothing is added twice.
        DropOwnListeners();
        if (quality) {
            quality->ClearOptions();
            quality->AddOptions(_authoredQualityOptions);
            quality->SetValueWithoutNotify(_authoredQualityValue);
        }
    }

    // The quality listener is not subscribed at this point, so this change does not reach
    // _changeQuality.
    if (quality) quality->SetValue(_currentValues.qualityValue);
    if (auto* t = _fxToggleButton.Get()) t->Instantiate(_currentValues.isPlayingFx, _toggleFx);
    if (auto* t = _musicToggleButton.Get())
        t->Instantiate(_currentValues.isPlayingMusic, _toggleMusic);
    if (auto* t = _carVolumeButton.Get()) t->Instantiate(_currentValues.IsPlayingCar, _toggleCar);

    platform::Slider* music = _musicVolumeSlider.Get();
    platform::Slider* fx = _fxVolumeSlider.Get();
    if (music) {
        // Subscribed before SetValue is called below, so a change that SetValue reports reaches
        // the volume action just as a player's drag does.
        _musicToken = music->onValueChanged.Subscribe(this, [f = std::move(_volumeMusic)](float v) {
            if (f) f(v);
        });
    }
    if (fx) {
        _fxToken = fx->onValueChanged.Subscribe(this, [f = std::move(_volumeFx)](float v) {
            if (f) f(v);
        });
    }
    if (music) music->SetValue(_currentValues.musicVolumeValue);
    if (fx) fx->SetValue(_currentValues.fxVolumeValue);

    if (quality) {
        _qualityToken =
            quality->onValueChanged.Subscribe(this, [f = std::move(_changeQuality)](int index) {
                if (f) f(index);
            });
        quality->AddOptions(platform::RenderSystem::Of(world()).quality().names());
        quality->SetValue(_currentValues.qualityValue);
    }
    if (auto* back = _returnButton.Get()) {
        _returnToken = back->onClick.Subscribe(this, [f = std::move(_return)] {
            if (f) f();
        });
    }
}

// Removes the whole object this component sits on, not just the component.
void SettingsUI::Destroy() {
    world().Destroy(&gameObject());
}

}  // namespace cardrive
