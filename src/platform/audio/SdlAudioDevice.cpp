/*
 * Plays sound through SDL, whose audio thread runs beside the game's. Each frame Mix advances the
 * sources and passes the sounding ones to _mixer as voices; SDL calls Callback, which pulls
 * samples from that same mixer. The mixer is thus where the two threads meet, and Callback itself
 * touches no AudioSource.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioSource.h"

namespace cardrive::platform {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    SDL_AudioSpec have{};
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(want.freq));
    want.userdata = device.get();
    // Allowing no changes makes SDL convert to the hardware's format, so the mixer can rely on
    // 44100 Hz stereo floats and have needs no check.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        // The destructor gives the subsystem back only once _device is set, so a failed open does
        // it here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->_device = id;
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device) {
        // Closing waits for a running callback to finish, so _mixer outlives its last use.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->_mixer.Mix(reinterpret_cast<float*>(stream),
                       bytes / static_cast<int>(2 * sizeof(float)));
}

void SdlAudioDevice::Mix(const std::vector<AudioSource*>& sources, const AudioGroupLevels& levels,
                         float seconds) {
    _voices.clear();
    for (AudioSource* source : sources) {
        // The model keeps its own clock so that a source ends on time whatever the device does.
        source->Advance(seconds);
        if (!source->isPlaying() || !source->clip()) continue;
        const ObjectId id = source->Id();
        SoundMixer::Voice v;
        // The generation in the upper half tells a new object in a reused slot from the old one:
        // generation 2, index 5 gives 0x200000005.
        v.key = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
        v.clip = source->clip();
        v.gain = levels.Gain(source->group(), source->volume(), source->mute());
        v.pitch = source->pitch() * levels.Pitch(source->group());
        v.loop = source->loop();
        v.seconds = source->time();
        _voices.push_back(std::move(v));
    }
    _mixer.Update(_voices);
}

}  // namespace cardrive::platform
