#include "platform/audio/GeneratedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace cardrive::platform::GeneratedSounds {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

std::shared_ptr<AudioClip> Engine(int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "generated:engine";
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    // One second holds whole periods of every partial, so the loop has no seam.
    clip->samples.resize(static_cast<std::size_t>(sampleRate));
    const double partials[][2] = {{55, 0.50}, {110, 0.30}, {165, 0.18}, {220, 0.12}, {330, 0.06}};
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double s = 0.0;
        for (const auto& p : partials) s += p[1] * std::sin(kTwoPi * p[0] * t);
        // A firing rhythm: the level pulses 27 times a second.
        s *= 0.8 + 0.2 * std::sin(kTwoPi * 27.0 * t);
        clip->samples[i] = static_cast<float>(s * 0.45);
    }
    return clip;
}

std::shared_ptr<AudioClip> Skid(int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "generated:skid";
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.resize(static_cast<std::size_t>(sampleRate));
    // Noise through a two-pole resonator; a fixed seed keeps the sound the same every run.
    std::uint32_t seed = 0x9e3779b9u;
    const double f = 1200.0, r = 0.985;
    const double a1 = 2.0 * r * std::cos(kTwoPi * f / sampleRate), a2 = -r * r;
    double y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / 8388608.0 - 1.0;
        const double y = noise * 0.05 + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        const double t = static_cast<double>(i) / sampleRate;
        const double wobble = 0.75 + 0.25 * std::sin(kTwoPi * 3.0 * t);
        clip->samples[i] = static_cast<float>(std::clamp(y * wobble, -0.9, 0.9));
    }
    return clip;
}

}  // namespace cardrive::platform::GeneratedSounds
