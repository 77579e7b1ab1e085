#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cardrive::platform {

struct AudioClip;

// Mixes playing clips into interleaved stereo floats. The game thread describes what should
// sound once a frame (Update); the device's thread pulls samples (Mix). Volume changes glide
// over a few milliseconds so they never click.
class SoundMixer {
  public:
    struct Voice {
        std::uint64_t key = 0;  // the same key every frame for the same source
        std::shared_ptr<const AudioClip> clip;
        float gain = 1.0f;   // 0 when muted
        float pitch = 1.0f;  // playback speed
        bool loop = false;
        float seconds = 0.0f;  // where the game believes playback is
    };

    explicit SoundMixer(int sampleRate) : _sampleRate(sampleRate) {}

    // Voices not listed stop. A voice whose position strays too far from the game's (a
    // restart, a seek) jumps to the game's position.
    void Update(const std::vector<Voice>& voices);
    // Fills frames * 2 floats.
    void Mix(float* stereo, int frames);
    void SetMasterVolume(float volume);

    std::size_t PlayingCount() const;
    int sampleRate() const { return _sampleRate; }

  private:
    struct Playing {
        Voice voice;
        double position = 0.0;  // in clip frames
        float currentGain = 0.0f;
        bool ended = false;
    };

    int _sampleRate;
    float _master = 1.0f;
    mutable std::mutex _mutex;
    std::vector<Playing> _playing;
    std::vector<Playing> _next;  // reused by Update
};

}  // namespace cardrive::platform
