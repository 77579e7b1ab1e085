#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"
#include "settings/SettingsValue.h"

namespace cardrive {

class CarSpawner;
class SettingsUI;

// Applies the stored settings to the scene's sounds and to the graphics when the scene starts
// and whenever a car is announced, opens the settings screen, and stores every change at once.
// The music and effects switches and volumes act on their whole sound group, so sources the
// lists do not name (a screen's click, a shop's purchase) follow them too.
class SettingsController : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<SettingsController>& type);

    void Awake() override;

    SettingsValue GetCurrentSettingsValues() const;
    void InitSettings();
    void ToggleFx(bool value);
    void ToggleMusic(bool value);
    // Without an announced car only the switch is stored; the next car starts with it.
    void ToggleCar(bool value);
    void ChangeVolumeMusic(float value);
    void ChangeVolumeFx(float value);
    void ChangeQuality(int value);
    void UpdateCarSound();
    void InjectCarAudioSources(platform::VehicleController* car);
    void SpawnSettings();

    const SettingsValue& values() const { return _values; }

    platform::TemplateRef _settingsVisualsPrefab;
    platform::Ref<SettingsUI> _settingsVisualsObject;
    std::vector<platform::Ref<platform::GameObject>> ObjectsToEnable;
    std::vector<platform::Ref<platform::AudioSource>> _fxSources;
    std::vector<platform::Ref<platform::AudioSource>> _musicSources;
    platform::Ref<CarSpawner> _spawner;

  private:
    void WriteMarker(const std::string& key, bool value);

    SettingsValue _values;
    platform::Ref<platform::VehicleController> _car;
};

}  // namespace cardrive
