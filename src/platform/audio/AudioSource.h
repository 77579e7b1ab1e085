#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioGroup.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

struct AudioClip;

// Plays one clip. Data fields: "clip" (a WAV file under the assets folder, e.g.
// "audio/engine.wav", a tone "tone:<hertz>:<seconds>", or a sound made in code:
// "generated:engine", "generated:music", "generated:tick" ...), "volume" (0..1),
// "mute", "loop", "pitch" (playback speed, > 0), "playOnAwake", "group" (0 effects, 1 music,
// 2 car: whose settings switch and level it).
// While enabled it is one of the audio system's live sources, which the mixer reads.
class AudioSource : public Component {
  public:
    static void Reflect(TypeBuilder<AudioSource>& type);

    const std::string& clipName() const { return _clipName; }
    // Names a clip to load on the next Play (stops what is playing).
    void SetClipName(std::string name);
    // Sets a clip directly (generated sounds, tests).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return _clip; }

    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);  // kept above 0
    bool playOnAwake() const { return _playOnAwake; }
    AudioGroup group() const { return _group; }
    void SetGroup(AudioGroup group) { _group = group; }

    // Starts from the beginning. Without a clip that can be loaded nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    // Seconds into the clip.
    float time() const { return _time; }
    // Moves playback on (the mixer or, headless, the audio system once per frame).
    void Advance(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::string _clipName;
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _loop = false;
    float _pitch = 1.0f;
    bool _playOnAwake = true;
    AudioGroup _group = AudioGroup::Effects;
    bool _playing = false;
    float _time = 0.0f;
};

}  // namespace cardrive::platform
