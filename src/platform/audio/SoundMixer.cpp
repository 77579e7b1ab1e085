/*
 * Keeps a list of playing clips in step with the game's list and resamples them into one stereo
 * buffer. Update matches voices to running entries by key, carrying over each entry's position and
 * current gain, while Mix moves those two forward as it writes samples. One mutex guards the list
 * and the master volume, so a mix sees an update entirely or not at all.
 */
#include "platform/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace cardrive::platform {

namespace {
// Drift up to this stays uncorrected, since each jump would be heard; at 44100 clip frames a
// second it is 6615 frames.
constexpr double kResyncSeconds = 0.15;
constexpr float kGainGlidePerFrame = 1.0f / 256.0f;  // about 6 ms from silence to full at 44.1 kHz
}  // namespace

void SoundMixer::Update(const std::vector<Voice>& voices) {
    std::lock_guard lock(_mutex);
    _next.clear();
    for (const Voice& v : voices) {
        if (!v.clip || v.clip->FrameCount() == 0 || v.clip->sampleRate <= 0) continue;
        const double length = static_cast<double>(v.clip->FrameCount());
        // Positions count clip frames, not device frames: 2 seconds of a 22050 Hz clip is 44100.
        const double wanted = static_cast<double>(v.seconds) * v.clip->sampleRate;
        auto it = std::find_if(_playing.begin(), _playing.end(),
                               [&](const Playing& p) { return p.voice.key == v.key; });
        Playing p;
        if (it != _playing.end() && it->voice.clip == v.clip) {
            p = *it;
            if (p.ended && !v.loop) continue;  // finished here first: do not start over
            // A looping voice just past its end and the game just past the start agree.
            double strayed = std::abs(p.position - wanted);
            // Measures the shorter way round the loop. With length 44100, position 44000 and
            // wanted 100, the plain distance is 43900 but the wrapped one is 200, so no jump
            // follows.
            if (v.loop) strayed = std::min(strayed, length - std::fmod(strayed, length));
            if (strayed / v.clip->sampleRate > kResyncSeconds) {
                p.position = wanted;
                p.ended = false;
            }
        } else {
            // A new key, or a known key with another clip, starts with a current gain of 0 and so
            // fades in.
            p.position = wanted;
        }
        p.voice = v;
        _next.push_back(std::move(p));
    }
    // Swapping keeps both buffers' capacity, so a steady game allocates nothing here.
    _playing.swap(_next);
    // Releases the clips of stopped voices now rather than at the next Update.
    _next.clear();
}

void SoundMixer::Mix(float* stereo, int frames) {
    std::fill(stereo, stereo + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(_mutex);
    for (Playing& p : _playing) {
        const AudioClip& clip = *p.voice.clip;
        const std::size_t length = clip.FrameCount();
        const int channels = clip.channels;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device advances
        // 0.5.
        const double step = static_cast<double>(p.voice.pitch) * clip.sampleRate / _sampleRate;
        const float target = std::clamp(p.voice.gain, 0.0f, 1.0f) * _master;
        for (int f = 0; f < frames && !p.ended; ++f) {
            if (p.position >= static_cast<double>(length)) {
                if (!p.voice.loop) {
                    p.ended = true;
                    break;
                }
                p.position = std::fmod(p.position, static_cast<double>(length));
            }
            const auto i0 = static_cast<std::size_t>(p.position);
            // The neighbour for interpolation. On the last frame a loop blends into frame 0, and a
            // one-shot repeats its last frame instead of reading past the end.
            const std::size_t i1 = i0 + 1 < length ? i0 + 1 : (p.voice.loop ? 0 : i0);
            const float t = static_cast<float>(p.position - static_cast<double>(i0));
            // A mono clip feeds both sides, because channel 1 is lowered to 0.
            auto sample = [&](std::size_t frame, int channel) {
                return clip.samples[frame * static_cast<std::size_t>(channels) +
                                    static_cast<std::size_t>(std::min(channel, channels - 1))];
            };
            const float left = sample(i0, 0) + (sample(i1, 0) - sample(i0, 0)) * t;
            const float right = sample(i0, 1) + (sample(i1, 1) - sample(i0, 1)) * t;
            // The gain moves one step per output frame and stops exactly at the target: 0.5 to
            // 0.25 takes 64 frames.
            if (p.currentGain < target)
                p.currentGain = std::min(target, p.currentGain + kGainGlidePerFrame);
            if (p.currentGain > target)
                p.currentGain = std::max(target, p.currentGain - kGainGlidePerFrame);
            stereo[f * 2] += left * p.currentGain;
            stereo[f * 2 + 1] += right * p.currentGain;
            p.position += step;
        }
    }
    // Voices add up, so two at 0.8 reach 1.6 and are cut to 1.
    for (int i = 0; i < frames * 2; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void SoundMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _master = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t SoundMixer::PlayingCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<std::size_t>(
        std::count_if(_playing.begin(), _playing.end(), [](const Playing& p) { return !p.ended; }));
}

}  // namespace cardrive::platform
