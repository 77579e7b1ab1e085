#include "platform/audio/GeneratedSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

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

namespace cardrive::platform::GeneratedSounds {

namespace {

std::shared_ptr<AudioClip> Blank(const char* name, int sampleRate, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string("generated:") + name;
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * sampleRate), 0.0f);
    return clip;
}

double MidiHertz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Adds a plucked note: a few harmonics under a fast attack and an exponential decay. Each
// harmonic turns as a rotating phasor and the decay is a running product, so no sine or
// exponential is taken per sample (the eight-second music loop is made in a few milliseconds).
void AddNote(AudioClip& clip, double start, double length, double hertz, double level, double decay,
             int harmonics = 3) {
    constexpr int kMaxHarmonics = 4;
    harmonics = std::clamp(harmonics, 1, kMaxHarmonics);
    const int rate = clip.sampleRate;
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    double re[kMaxHarmonics], im[kMaxHarmonics], stepRe[kMaxHarmonics], stepIm[kMaxHarmonics];
    double weight[kMaxHarmonics];
    for (int h = 0; h < harmonics; ++h) {
        weight[h] = 1.0 / ((h + 1) * (h + 1));
        re[h] = 1.0;
        im[h] = 0.0;
        stepRe[h] = std::cos(kTwoPi * hertz * (h + 1) / rate);
        stepIm[h] = std::sin(kTwoPi * hertz * (h + 1) / rate);
    }
    const double fall = std::exp(-decay / rate);
    // A 4 ms attack; the last 10 ms fade to silence, so a note cut short never clicks.
    const auto attackEnd = static_cast<std::size_t>(0.004 * rate);
    const auto releaseFrom = count > static_cast<std::size_t>(0.01 * rate)
                                 ? count - static_cast<std::size_t>(0.01 * rate)
                                 : 0;
    double envelope = level;
    for (std::size_t i = 0; i < count && first + i < clip.samples.size(); ++i) {
        double shape = 1.0;
        if (i < attackEnd || i >= releaseFrom) {
            const double t = static_cast<double>(i) / rate;
            shape = std::min({1.0, t / 0.004, (length - t) / 0.01});
        }
        double s = 0.0;
        for (int h = 0; h < harmonics; ++h) {
            s += im[h] * weight[h];
            const double r = re[h] * stepRe[h] - im[h] * stepIm[h];
            im[h] = re[h] * stepIm[h] + im[h] * stepRe[h];
            re[h] = r;
        }
        clip.samples[first + i] += static_cast<float>(s * envelope * shape);
        envelope *= fall;
    }
}

void Limit(AudioClip& clip) {
    for (float& s : clip.samples) s = std::clamp(s, -0.95f, 0.95f);
}

}  // namespace

std::shared_ptr<AudioClip> Music(int sampleRate) {
    // Half the device's rate is plenty for soft music and halves the making of it.
    auto clip = Blank("music", std::max(sampleRate / 2, 8000), 8.0);
    // C, G, A minor, F: two seconds each; every note ends inside its bar, so the loop's seam
    // falls between notes.
    const int chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 2.0;
        AddNote(*clip, at, 1.95, MidiHertz(chords[bar][0] - 24), 0.30, 1.2, 4);
        AddNote(*clip, at + 1.0, 0.95, MidiHertz(chords[bar][0] - 12), 0.18, 2.0, 3);
        for (int n = 0; n < 3; ++n)
            AddNote(*clip, at, 1.95, MidiHertz(chords[bar][n]), 0.07, 0.6, 2);
        // The arpeggio climbs the chord in eighths: root, third, fifth, octave and back.
        const int steps[8] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int i = 0; i < 8; ++i) {
            const int step = steps[i];
            const int note = step == 3 ? chords[bar][0] + 12 : chords[bar][step];
            AddNote(*clip, at + i * 0.25, 0.24, MidiHertz(note + 12), 0.06, 7.0, 2);
        }
    }
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> Tick(int sampleRate) {
    auto clip = Blank("tick", sampleRate, 0.04);
    AddNote(*clip, 0.0, 0.04, 1800.0, 0.35, 120.0, 2);
    AddNote(*clip, 0.0, 0.04, 900.0, 0.25, 90.0, 1);
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> Click(int sampleRate) {
    auto clip = Blank("click", sampleRate, 0.06);
    AddNote(*clip, 0.0, 0.06, 1200.0, 0.3, 70.0, 3);
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> Purchase(int sampleRate) {
    auto clip = Blank("purchase", sampleRate, 0.5);
    AddNote(*clip, 0.0, 0.12, MidiHertz(83), 0.3, 12.0, 3);
    AddNote(*clip, 0.09, 0.4, MidiHertz(88), 0.3, 7.0, 3);
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> Win(int sampleRate) {
    auto clip = Blank("win", sampleRate, 1.2);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i)
        AddNote(*clip, i * 0.11, i == 3 ? 0.85 : 0.3, MidiHertz(notes[i]), 0.28, 4.0, 3);
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> Lose(int sampleRate) {
    auto clip = Blank("lose", sampleRate, 1.2);
    const int notes[] = {67, 63, 60, 55};
    for (int i = 0; i < 4; ++i)
        AddNote(*clip, i * 0.2, i == 3 ? 0.6 : 0.3, MidiHertz(notes[i]), 0.3, 3.0, 4);
    Limit(*clip);
    return clip;
}

std::shared_ptr<AudioClip> ByName(std::string_view name, int sampleRate) {
    struct Entry {
        std::string_view name;
        std::shared_ptr<AudioClip> (*make)(int);
    };
    static constexpr Entry kSounds[] = {
        {"engine", &Engine}, {"skid", &Skid},         {"music", &Music}, {"tick", &Tick},
        {"click", &Click},   {"purchase", &Purchase}, {"win", &Win},     {"lose", &Lose}};
    for (const Entry& e : kSounds) {
        if (e.name == name) return e.make(sampleRate);
    }
    return nullptr;
}

}  // namespace cardrive::platform::GeneratedSounds
