#pragma once

#include <array>
#include <cstddef>

namespace cardrive::platform {

// What a sound is, so the player's settings can switch and level each kind as a whole:
// interface and game effects, music, and the car's own sounds.
enum class AudioGroup : int { Effects = 0, Music = 1, Car = 2 };
inline constexpr std::size_t kAudioGroupCount = 3;

// The level and switch of each group. A source sounds at its own volume times its group's;
// a muted group silences all of its sources without touching their own settings.
struct AudioGroupLevels {
    std::array<float, kAudioGroupCount> volume{1.0f, 1.0f, 1.0f};
    std::array<bool, kAudioGroupCount> muted{false, false, false};

    static std::size_t Index(AudioGroup group) {
        const auto i = static_cast<std::size_t>(group);
        return i < kAudioGroupCount ? i : 0;
    }
    float Volume(AudioGroup group) const { return volume[Index(group)]; }
    bool Muted(AudioGroup group) const { return muted[Index(group)]; }
    // The gain a source of this group is mixed at.
    float Gain(AudioGroup group, float sourceVolume, bool sourceMuted) const {
        if (sourceMuted || Muted(group)) return 0.0f;
        return sourceVolume * Volume(group);
    }

    // The car's sounds slow with the game in slow motion (a pause leaves them as they are);
    // music and effects keep their pitch.
    float carPitch = 1.0f;
    float Pitch(AudioGroup group) const { return group == AudioGroup::Car ? carPitch : 1.0f; }
    static float CarPitchAt(float timeScale) {
        if (!(timeScale > 0.0f) || timeScale >= 1.0f) return 1.0f;
        return timeScale < kSlowestCarPitch ? kSlowestCarPitch : timeScale;
    }
    static constexpr float kSlowestCarPitch = 0.35f;
};

}  // namespace cardrive::platform
