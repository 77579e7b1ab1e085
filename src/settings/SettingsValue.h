#pragma once

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive {

// The settings as last read from the store.
struct SettingsValue {
    SettingsValue() = default;
    SettingsValue(bool isPlayingFx_, bool isPlayingMusic_, bool isPlayingCar_, float fxVolumeValue_,
                  float musicVolumeValue_, float carVolume_, int qualityValue_)
        : isPlayingFx(isPlayingFx_),
          isPlayingMusic(isPlayingMusic_),
          IsPlayingCar(isPlayingCar_),
          fxVolumeValue(fxVolumeValue_),
          musicVolumeValue(musicVolumeValue_),
          carVolume(carVolume_),
          qualityValue(qualityValue_) {}

    // Reads every setting, with the fresh installation's values for absent keys. The effects
    // volume once shared the music volume's key: without a stored effects volume of its own,
    // the music volume is read, so an existing installation keeps what it had.
    static SettingsValue Read(const platform::PreferencesStore& store);

    bool isPlayingFx = true;
    bool isPlayingMusic = true;
    bool IsPlayingCar = true;
    float fxVolumeValue = 1.0f;
    float musicVolumeValue = 1.0f;
    float carVolume = 1.0f;  // read, but nothing applies it and the screen has no control for it
    int qualityValue = 1;
};

}  // namespace cardrive
