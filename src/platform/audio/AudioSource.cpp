/*
 * Keeps one source's playback state: a clip, a position in seconds and a playing flag. Enabling
 * joins the world's AudioSystem and fetches the clip, Play rewinds and starts, and Advance moves
 * the position until the clip wraps or stops. No samples are touched here. Disabling stops
 * playback before leaving the system, so a later enable does not resume midway.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive::platform {

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::_clipName)
        .Field("volume", &AudioSource::_volume)
        .Field("mute", &AudioSource::_mute)
        .Field("loop", &AudioSource::_loop)
        .Field("pitch", &AudioSource::_pitch)
        .Field("playOnAwake", &AudioSource::_playOnAwake)
        .Field("group", &AudioSource::_group)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("SetMute", &AudioSource::SetMute)
        .Operation("SetVolume", &AudioSource::SetVolume);
}

// An inactive source only drops its old clip; OnEnable or Play fetches the new one by name.
void AudioSource::SetClipName(std::string name) {
    Stop();
    _clipName = std::move(name);
    _clip.reset();
    if (IsActiveAndEnabled() && !_clipName.empty())
        _clip = AudioSystem::Of(world()).GetClip(_clipName);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    _clip = std::move(clip);
    _clipName = _clip ? _clip->name : std::string();
}

// NaN is handled first because clamp would let it through.
void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::isfinite(pitch) && pitch > 0.01f ? pitch : 0.01f;
}

// Reflected fields are bound straight to the members, so authored values may not have passed
// through the setters; they are brought into range here.
void AudioSource::Awake() {
    if (AudioGroupLevels::Index(_group) != static_cast<std::size_t>(_group)) {
        Log::Warning("AudioSource on '" + gameObject().name() + "': group " +
                     std::to_string(static_cast<int>(_group)) +
                     " does not exist (0 effects, 1 music, 2 car); it plays as an effect");
        _group = AudioGroup::Effects;
    }
    SetVolume(_volume);
    SetPitch(_pitch);
}

void AudioSource::OnEnable() {
    AudioSystem::Of(world()).Add(this);
    // Loaded (or made) now rather than at the first Play, which may come in the middle of a
    // drive: a skid's first sound then costs nothing.
    if (!_clip && !_clipName.empty()) _clip = AudioSystem::Of(world()).GetClip(_clipName);
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Of(world()).Remove(this);
}

void AudioSource::Play() {
    if (!_clip && !_clipName.empty()) _clip = AudioSystem::Of(world()).GetClip(_clipName);
    _time = 0.0f;
    // A disabled source stays stopped, and enabling it later starts it only if _playOnAwake is
    // set.
    _playing = _clip != nullptr && IsActiveAndEnabled();
}

void AudioSource::Stop() {
    _playing = false;
    _time = 0.0f;
}

void AudioSource::Advance(float seconds) {
    if (!_playing || !_clip) return;
    const float length = _clip->Length();
    _time += std::max(seconds, 0.0f) * _pitch;
    if (_time < length) return;
    if (_loop && length > 0.0f) {
        // fmod copes with a step longer than the clip: at length 2, a time of 5.5 wraps to 1.5. A
        // zero length would give NaN, so it takes the other branch.
        _time = std::fmod(_time, length);
    } else {
        Stop();
    }
}

}  // namespace cardrive::platform
