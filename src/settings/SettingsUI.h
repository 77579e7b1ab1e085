#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "settings/SettingsValue.h"
#include "settings/ToggleButton.h"

namespace cardrive {

// The settings screen: three sound switches, two volume sliders and the quality list.
class SettingsUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<SettingsUI>& type);

    // Shows the values and wires every control to its action. A screen opened again replaces
    // its listeners and its quality names instead of adding to them, so each change is applied
    // and stored once.
    void Initilize(std::function<void(bool)> _toggleFx, std::function<void(bool)> _toggleMusic,
                   std::function<void(bool)> _toggleCar, std::function<void(float)> _volumeFx,
                   std::function<void(float)> _volumeMusic, std::function<void(int)> _changeQuality,
                   std::function<void()> _return, const SettingsValue& _currentValues);
    void Destroy();

    platform::Ref<ToggleButton> _fxToggleButton;
    platform::Ref<ToggleButton> _musicToggleButton;
    platform::Ref<ToggleButton> _carVolumeButton;
    platform::Ref<platform::Button> _returnButton;
    platform::Ref<platform::Slider> _musicVolumeSlider;
    platform::Ref<platform::Slider> _fxVolumeSlider;
    platform::Ref<platform::Dropdown> _qualityState;

  private:
    void DropOwnListeners();

    bool _initialized = false;
    std::vector<std::string> _authoredQualityOptions;
    int _authoredQualityValue = 0;
    platform::Event<float>::Token _musicToken = 0, _fxToken = 0;
    platform::Event<int>::Token _qualityToken = 0;
    platform::Event<>::Token _returnToken = 0;
};

}  // namespace cardrive
