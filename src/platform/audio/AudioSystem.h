#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioGroup.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Handle.h"

namespace cardrive::platform {

class World;
class AudioSource;
struct AudioClip;

// Where sound goes. Headless runs have none (the null device): sources still play and end
// on time, silently. The window issue supplies an SDL2 mixer that reads LiveSources().
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Called once per frame with the sources that may sound and the group levels to mix them
    // at; the device mixes them and advances each playing source itself.
    virtual void Mix(const std::vector<AudioSource*>& sources, const AudioGroupLevels& levels,
                     float seconds) = 0;
};

// The live audio sources of a world and the clips they use.
class AudioSystem : public FrameSystem {
  public:
    // The world's audio system (the engine composes it); a missing one is reported by name.
    static AudioSystem& Of(World& world);

    void SetAssetsDirectory(std::string directory) { _assetsDirectory = std::move(directory); }
    // Null for the silent null device.
    void SetDevice(std::unique_ptr<AudioDevice> device) { _device = std::move(device); }

    // A clip by its authored name, loaded once; null, with one clear message, when it cannot
    // be found or read.
    std::shared_ptr<const AudioClip> GetClip(const std::string& name);

    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    // Enabled sources on active objects, in the order they became live.
    std::vector<AudioSource*> LiveSources() const;

    // The groups' levels hold for the whole run (every scene), and reach what is heard in the
    // same frame.
    void SetGroupVolume(AudioGroup group, float volume);  // clamped to 0..1
    void SetGroupMute(AudioGroup group, bool muted);
    const AudioGroupLevels& levels() const { return _levels; }
    // What the source is mixed at now: its own volume and mute and its group's.
    float GainOf(const AudioSource& source) const;
    // The pitch it is mixed at: its own, slowed for a car's sound in slow motion.
    float PitchOf(const AudioSource& source) const;

    void EndFrame(World& world) override;

  private:
    std::shared_ptr<const AudioClip> LoadClip(const std::string& name);

    std::string _assetsDirectory = "assets";
    std::unique_ptr<AudioDevice> _device;
    AudioGroupLevels _levels;
    std::vector<Ref<AudioSource>> _sources;
    std::vector<AudioSource*> _live;  // reused each frame
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
};

}  // namespace cardrive::platform
