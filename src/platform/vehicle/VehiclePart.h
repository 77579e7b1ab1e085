#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"

namespace cardrive::platform {

class AudioSource;

// The integer under this key says whether car sounds play (3) or not (anything else); the
// game's settings store the switch there.
inline constexpr char kCarSoundSwitchKey[] = "IsPlayingCar";

// The common base of the car and its wheels. Every audio source either of them makes comes from
// CreateAudioSource, so the game's settings find them all and a car made while car sounds are
// off is silent from its first sound on.
class VehiclePart : public Component {
  public:
    // Every audio source this part has made (those destroyed since read false).
    const std::vector<Ref<AudioSource>>& audioSources() const { return _audioSources; }
    // Raised after each new audio source.
    Event<>& onCreateaudioSource() { return _onCreateaudioSource; }

  protected:
    // A looping or one-shot source on this part's object, configured, then: appended to the
    // list, muted unless car sounds are on, and announced.
    AudioSource* CreateAudioSource(const std::string& clip, float volume, bool loop);

  private:
    std::vector<Ref<AudioSource>> _audioSources;
    Event<> _onCreateaudioSource;
};

}  // namespace cardrive::platform
