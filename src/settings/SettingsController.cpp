/*
 * Keeps the sound groups, the car's sources and the graphics level in step with the preference
 * store; _values is only a snapshot of that store. The Toggle and Change methods apply and store a
 * value but leave _values alone, so code that needs current values must reread them first. Awake
 * and each announced car push a snapshot through InitSettings, and SpawnSettings hands one to the
 * screen, whose controls call the same methods back. The car switch goes through UpdateCarSound,
 * as it acts on the car's sources and not on a sound group.
 */
#include "settings/SettingsController.h"

#include "garage/CarSpawner.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/RenderSystem.h"
#include "settings/CarSounds.h"
#include "settings/SettingsUI.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::AudioGroup;
using platform::AudioSystem;
using platform::Log;

void SettingsController::Reflect(platform::TypeBuilder<SettingsController>& type) {
    type.Field("_settingsVisualsPrefab", &SettingsController::_settingsVisualsPrefab)
        .Field("_settingsVisualsObject", &SettingsController::_settingsVisualsObject)
        .Field("ObjectsToEnable", &SettingsController::ObjectsToEnable)
        .Field("_fxSources", &SettingsController::_fxSources)
        .Field("_musicSources", &SettingsController::_musicSources)
        .Field("_spawner", &SettingsController::_spawner)
        .Operation("SpawnSettings", &SettingsController::SpawnSettings)
        .Operation("ToggleFx", &SettingsController::ToggleFx)
        .Operation("ToggleMusic", &SettingsController::ToggleMusic)
        .Operation("ToggleCar", &SettingsController::ToggleCar)
        .Operation("ChangeVolumeMusic", &SettingsController::ChangeVolumeMusic)
        .Operation("ChangeVolumeFx", &SettingsController::ChangeVolumeFx)
        .Operation("ChangeQuality", &SettingsController::ChangeQuality);
}

void SettingsController::Awake() {
    // The lists say which group each of the scene's sources belongs to.
    for (const auto& s : _fxSources) {
        if (platform::AudioSource* source = s.Get()) source->SetGroup(AudioGroup::Effects);
    }
    for (const auto& s : _musicSources) {
        if (platform::AudioSource* source = s.Get()) source->SetGroup(AudioGroup::Music);
    }
    if (CarSpawner* spawner = _spawner.Get()) {
        // The listener holds a Ref and not a bare this, so a call that arrives after the
        // controller is gone does nothing.
        platform::Ref<SettingsController> self(this);
        spawner->SubscribeOnGettingCar(this, [self](platform::VehicleController* car) {
            if (self) self->InjectCarAudioSources(car);
        });
    } else {
        Log::Warning("SettingsController on '" + gameObject().name() +
                     "' has no _spawner: the car sound switch reaches only cars created later");
    }
    _values = GetCurrentSettingsValues();
    InitSettings();
}

// Without a preference store the result is SettingsValue's own defaults: all three switches on,
// volumes 1.0, quality level 1.
SettingsValue SettingsController::GetCurrentSettingsValues() const {
    auto* prefs = world().services().prefs;
    return prefs ? SettingsValue::Read(*prefs) : SettingsValue();
}

// Applies _values as it stands and, through the methods called, writes these five settings back.
// With music stored as 0.4 and no effects volume, both are read as 0.4 and the effects volume now
// gets its own key, so later music changes no longer move it. The car switch is left to
// UpdateCarSound.
void SettingsController::InitSettings() {
    ToggleFx(_values.isPlayingFx);
    ToggleMusic(_values.isPlayingMusic);
    ChangeVolumeMusic(_values.musicVolumeValue);
    ChangeVolumeFx(_values.fxVolumeValue);
    ChangeQuality(_values.qualityValue);
}

void SettingsController::WriteMarker(const std::string& key, bool value) {
    if (auto* prefs = world().services().prefs) cardrive::WriteMarker(*prefs, key, value);
}

void SettingsController::ToggleFx(bool value) {
    AudioSystem::Of(world()).SetGroupMute(AudioGroup::Effects, !value);
    WriteMarker(StringConstants::FxToggle, value);
}

void SettingsController::ToggleMusic(bool value) {
    AudioSystem::Of(world()).SetGroupMute(AudioGroup::Music, !value);
    WriteMarker(StringConstants::MusicToggle, value);
}

void SettingsController::ToggleCar(bool value) {
    if (platform::VehicleController* car = _car.Get()) CarSounds::SetMuted(*car, !value);
    WriteMarker(StringConstants::CarToggle, value);
}

void SettingsController::ChangeVolumeMusic(float value) {
    AudioSystem::Of(world()).SetGroupVolume(AudioGroup::Music, value);
    if (auto* prefs = world().services().prefs)
        prefs->SetFloat(StringConstants::MusicVolume, value);
}

void SettingsController::ChangeVolumeFx(float value) {
    AudioSystem::Of(world()).SetGroupVolume(AudioGroup::Effects, value);
    if (auto* prefs = world().services().prefs) prefs->SetFloat(StringConstants::FxVolume, value);
}

void SettingsController::ChangeQuality(int value) {
    platform::QualitySettings& quality = platform::RenderSystem::Of(world()).quality();
    quality.SetQualityLevel(value);
    // A stored level the project no longer has is replaced by the one in use (the quality
    // settings said which, by name), so the warning does not come back at every start.
    if (auto* prefs = world().services().prefs)
        prefs->SetInt(StringConstants::QualityLevel, quality.GetQualityLevel());
}

// Rereads the store because ToggleCar does not touch _values: once the player has switched the car
// off, a source created later must follow the stored false, not the true read at Awake.
void SettingsController::UpdateCarSound() {
    _values = GetCurrentSettingsValues();
    ToggleCar(_values.IsPlayingCar);
}

void SettingsController::InjectCarAudioSources(platform::VehicleController* car) {
    _car = platform::Ref<platform::VehicleController>(car);
    if (car) {
        platform::Ref<SettingsController> self(this);
        // A source created after this point has not been through SetMuted, so each creation
        // applies the switch to the whole car again.
        CarSounds::OnSourceCreated(*car, this, [self] {
            if (self) self->UpdateCarSound();
        });
    }
    // Must come before InitSettings, as it refreshes _values. Say Awake read a music volume of 1.0
    // and the player then chose 0.4: the reread gives 0.4 and InitSettings applies it, whereas in
    // the other order InitSettings would store 1.0 over the player's choice.
    UpdateCarSound();
    InitSettings();
}

void SettingsController::SpawnSettings() {
    _values = GetCurrentSettingsValues();
    SettingsUI* screen = _settingsVisualsObject.Get();
    if (screen) {
        screen->gameObject().SetActive(true);
    } else {
        // The new screen is not kept in _settingsVisualsObject, so while that reference is empty
        // each opening instantiates another.
        screen = platform::InstantiateAs<SettingsUI>(world(), _settingsVisualsPrefab);
        if (!screen) {
            Log::Error("SettingsController on '" + gameObject().name() +
                       "': no settings screen to open (_settingsVisualsObject or "
                       "_settingsVisualsPrefab)");
            return;
        }
    }
    platform::Ref<SettingsController> self(this);
    auto back = [self] {
        if (!self) return;
        for (const auto& o : self->ObjectsToEnable) {
            if (platform::GameObject* object = o.Get()) object->SetActive(true);
        }
    };
    // Turns a member function pointer into a callable for the screen. The generic parameter lets
    // one helper serve the bool, float and int actions, and a call after the controller has gone
    // is ignored.
    auto call = [self](auto fn) {
        return [self, fn](auto value) {
            if (self) ((*self.Get()).*fn)(value);
        };
    };
    // The effects volume goes before the music volume; both actions have the same type, so the
    // compiler would accept them swapped.
    screen->Initilize(call(&SettingsController::ToggleFx), call(&SettingsController::ToggleMusic),
                      call(&SettingsController::ToggleCar),
                      call(&SettingsController::ChangeVolumeFx),
                      call(&SettingsController::ChangeVolumeMusic),
                      call(&SettingsController::ChangeQuality), back, _values);
}

}  // namespace cardrive
