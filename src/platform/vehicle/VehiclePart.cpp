/*
 * Makes the audio sources of a car part and applies the stored car-sound switch to each one at
 * creation.
 */
#include "platform/vehicle/VehiclePart.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive::platform {

AudioSource* VehiclePart::CreateAudioSource(const std::string& clip, float volume, bool loop) {
    auto* source = gameObject().AddComponent<AudioSource>();
    source->SetClipName(clip);
    source->SetVolume(volume);
    source->SetLoop(loop);
    // The car's own group: the settings switch car sounds apart from the effects.
    source->SetGroup(AudioGroup::Car);
    _audioSources.emplace_back(source);
    PreferencesStore* prefs = world().services().prefs;
    // Without a preferences store the value is 3, so the source is audible; a stored 0 would mute
    // it.
    const int carSounds = prefs ? prefs->GetInt(kCarSoundSwitchKey, 3) : 3;
    source->SetMute(carSounds != 3);
    // Raised last, so listeners find the source already configured and listed.
    _onCreateaudioSource.Invoke();
    return source;
}

}  // namespace cardrive::platform
