#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardrive::platform {

// Sound samples in memory: interleaved floats from -1 to 1.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    std::size_t FrameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }

    // Reads a RIFF WAVE file of 8, 16 or 24-bit integer or 32-bit float samples. On failure
    // returns null and says why, naming `source`.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<std::uint8_t>& bytes,
                                              const std::string& source, std::string& error);
    // A sine tone, faded in and out over 5 ms so it does not click.
    static std::shared_ptr<AudioClip> Tone(float frequency, float seconds, int sampleRate = 44100,
                                           float amplitude = 0.5f);
};

}  // namespace cardrive::platform
