#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundMixer.h"

namespace cardrive::platform {

// The sound card, through SDL2: the live audio sources are mixed by a SoundMixer that SDL's
// audio thread pulls from. Open fails (and the game stays silent) when no device opens.
class SdlAudioDevice : public AudioDevice {
  public:
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    void Mix(const std::vector<AudioSource*>& sources, const AudioGroupLevels& levels,
             float seconds) override;
    SoundMixer& mixer() { return _mixer; }

  private:
    explicit SdlAudioDevice(int sampleRate) : _mixer(sampleRate) {}
    static void Callback(void* self, unsigned char* stream, int bytes);

    SoundMixer _mixer;
    unsigned _device = 0;
    std::vector<SoundMixer::Voice> _voices;
};

}  // namespace cardrive::platform
