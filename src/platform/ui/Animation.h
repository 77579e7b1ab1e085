#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// One pose of a clip at a time in seconds. Position and scale are local to the parent.
struct AnimationKeyframe {
    float time = 0.0f;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    float alpha = 1.0f;
    static void Reflect(StructBuilder<AnimationKeyframe>& type);
};

// Keyframes in time order; only the properties the clip animates are written.
// Data fields: "name", "loop", "animatePosition", "animateScale", "animateAlpha", "keyframes".
struct AnimationClip {
    std::string name;
    bool loop = false;
    bool animatePosition = false;
    bool animateScale = true;
    bool animateAlpha = false;
    std::vector<AnimationKeyframe> keyframes;
    float Length() const { return keyframes.empty() ? 0.0f : keyframes.back().time; }
    static void Reflect(StructBuilder<AnimationClip>& type);
};

// Plays keyframed clips on its object, in scaled time. Alpha goes to every Image and Text of
// the object and its children. Data fields: "clips", "defaultClip" (a clip name; empty means
// the first), "playAutomatically" (play the default clip when enabled).
class Animation : public Component {
  public:
    static void Reflect(TypeBuilder<Animation>& type);

    // Raised when a clip that does not loop reaches its last keyframe.
    Event<> onFinished;

    // Plays the default clip from its start; false when there is no clip.
    bool Play();
    // False, with a warning, when no clip has that name.
    bool Play(const std::string& clipName);
    void Stop();
    bool isPlaying() const { return _playing; }
    float time() const { return _time; }
    const AnimationClip* CurrentClip() const;

    void AddClip(AnimationClip clip) { _clips.push_back(std::move(clip)); }
    void SetDefaultClip(std::string name) { _defaultClip = std::move(name); }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }

    // Advances the clip; the engine calls this every frame with the scaled frame time.
    void Advance(float deltaTime);

    void OnEnable() override;
    void Update() override;

  private:
    void PlayFromBinding() { Play(); }
    void Apply(const AnimationClip& clip, float time);
    void Normalize(AnimationClip& clip);

    std::vector<AnimationClip> _clips;
    std::string _defaultClip;
    bool _playAutomatically = true;
    int _current = -1;
    float _time = 0.0f;
    bool _playing = false;
};

}  // namespace cardrive::platform
