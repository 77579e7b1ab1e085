/*
 * Tracks a world's live sources, caches their clips and drives playback once per frame. Sources
 * add and remove themselves; EndFrame drops dead references, gathers the active ones, refreshes
 * the car pitch and hands all of it to the device, or advances the sources itself when there is
 * none. GetClip answers from the cache and otherwise asks LoadClip, which picks generated sound,
 * tone or file by the name's prefix.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/GeneratedSounds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive::platform {

AudioSystem& AudioSystem::Of(World& world) {
    return world.RequireSystem<AudioSystem>("AudioSystem");
}

// A source already listed is left in place; a second entry would advance it twice per frame.
void AudioSystem::Add(AudioSource* source) {
    for (const auto& s : _sources) {
        if (s.Get() == source) return;
    }
    _sources.emplace_back(source);
}

void AudioSystem::Remove(AudioSource* source) {
    std::erase_if(_sources,
                  [source](const Ref<AudioSource>& s) { return !s || s.Get() == source; });
}

std::vector<AudioSource*> AudioSystem::LiveSources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : _sources) {
        if (AudioSource* source = s.Get(); source && source->IsActiveAndEnabled())
            out.push_back(source);
    }
    return out;
}

// An unknown group falls back to Effects through Index, and NaN becomes 0 because clamp would keep
// it.
void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    _levels.volume[AudioGroupLevels::Index(group)] =
        std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetGroupMute(AudioGroup group, bool muted) {
    _levels.muted[AudioGroupLevels::Index(group)] = muted;
}

float AudioSystem::GainOf(const AudioSource& source) const {
    return _levels.Gain(source.group(), source.volume(), source.mute());
}

float AudioSystem::PitchOf(const AudioSource& source) const {
    return source.pitch() * _levels.Pitch(source.group());
}

void AudioSystem::EndFrame(World& world) {
    std::erase_if(_sources, [](const Ref<AudioSource>& s) { return !s; });
    _live.clear();
    for (const auto& s : _sources) {
        if (AudioSource* source = s.Get(); source && source->IsActiveAndEnabled())
            _live.push_back(source);
    }
    // Set before mixing so the device sees this frame's value: a time scale of 0.5 gives 0.5, 0.2
    // gives 0.35, and a pause at 0 gives 1.
    _levels.carPitch = AudioGroupLevels::CarPitchAt(world.time().timeScale);
    // Unscaled time keeps sounds moving at real speed while the game is slowed or paused.
    const float seconds = world.time().unscaledDeltaTime;
    if (_device) {
        _device->Mix(_live, _levels, seconds);
        return;
    }
    for (AudioSource* source : _live) source->Advance(seconds);
}

std::shared_ptr<const AudioClip> AudioSystem::GetClip(const std::string& name) {
    // A stored null counts as found, so a failed name is not tried again.
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    auto clip = LoadClip(name);
    _clips.emplace(name, clip);  // failures are remembered too, so the message shows once
    return clip;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& name) {
    // Sounds made in code, so the game is heard without any sound file.
    if (name.rfind("generated:", 0) == 0) {
        auto clip = GeneratedSounds::ByName(std::string_view(name).substr(10));
        if (!clip) Log::Error("audio clip '" + name + "': no sound of that name is made in code");
        return clip;
    }
    if (name.rfind("tone:", 0) == 0) {
        // "tone:<hertz>:<seconds>"
        char* end = nullptr;
        // For tone:440:0.5 this reads 440 and leaves end at the colon; the next read gives 0.5 and
        // leaves end at the terminator.
        const float hertz = std::strtof(name.c_str() + 5, &end);
        float seconds = 0.0f;
        if (end && *end == ':') seconds = std::strtof(end + 1, &end);
        // The negated comparisons also reject NaN, and a missing duration stays 0 and fails too.
        if (!(hertz > 0.0f) || !(seconds > 0.0f) || seconds > 60.0f || (end && *end != '\0')) {
            Log::Error("audio clip '" + name +
                       "': a tone is written tone:<hertz>:<seconds> (up to 60 s)");
            return nullptr;
        }
        auto clip = AudioClip::Tone(hertz, seconds);
        // Replaces Tone's own label, which lacks the duration, so the clip's name can be loaded
        // again.
        clip->name = name;
        return clip;
    }
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        Log::Error("audio clip '" + name + "' is not a path inside the assets folder");
        return nullptr;
    }
    const std::string path = _assetsDirectory + "/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("audio clip '" + path + "' not found; the source stays silent");
        return nullptr;
    }
    // The extra parentheses stop this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    std::string error;
    auto clip = AudioClip::FromWav(bytes, path, error);
    if (!clip) Log::Error("audio clip " + error + "; the source stays silent");
    return clip;
}

}  // namespace cardrive::platform
