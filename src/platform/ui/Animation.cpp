/*
 * Plays keyframed clips on a game object. Play sorts the chosen clip's keyframes, resets the time
 * and writes the opening pose; each Update then passes the frame time to Advance, which wraps or
 * ends the clip and hands the time to Apply. Apply blends a pose from the neighbouring keyframes
 * and writes the properties the clip animates. Length and Sample rely on the sorting done in Play.
 * The current clip is kept as an index, so it survives growth of the clip list.
 */
#include "platform/ui/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cardrive::platform {

void AnimationKeyframe::Reflect(StructBuilder<AnimationKeyframe>& type) {
    type.Field("time", &AnimationKeyframe::time)
        .Field("position", &AnimationKeyframe::position)
        .Field("scale", &AnimationKeyframe::scale)
        .Field("alpha", &AnimationKeyframe::alpha);
}

void AnimationClip::Reflect(StructBuilder<AnimationClip>& type) {
    type.Field("name", &AnimationClip::name)
        .Field("loop", &AnimationClip::loop)
        .Field("animatePosition", &AnimationClip::animatePosition)
        .Field("animateScale", &AnimationClip::animateScale)
        .Field("animateAlpha", &AnimationClip::animateAlpha)
        .Field("keyframes", &AnimationClip::keyframes);
}

void Animation::Reflect(TypeBuilder<Animation>& type) {
    type.Field("clips", &Animation::_clips)
        .Field("defaultClip", &Animation::_defaultClip)
        .Field("playAutomatically", &Animation::_playAutomatically)
        .Operation("Play", &Animation::PlayFromBinding)
        .Operation("Stop", &Animation::Stop);
}

const AnimationClip* Animation::CurrentClip() const {
    // The index is -1 until a clip has been played.
    if (_current < 0 || _current >= static_cast<int>(_clips.size())) return nullptr;
    return &_clips[static_cast<std::size_t>(_current)];
}

// Authored keyframes may come in any order; playback needs them sorted by time.
void Animation::Normalize(AnimationClip& clip) {
    // Stable, so keyframes with equal times keep their authored order. Two keys at 1.0 make a
    // jump: playback blends towards the first and continues from the second.
    std::stable_sort(clip.keyframes.begin(), clip.keyframes.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

bool Animation::Play() {
    if (_clips.empty()) return false;
    if (_defaultClip.empty()) return Play(_clips.front().name);
    return Play(_defaultClip);
}

bool Animation::Play(const std::string& clipName) {
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        // With duplicate names the first clip wins.
        if (_clips[i].name != clipName) continue;
        Normalize(_clips[i]);
        _current = static_cast<int>(i);
        _time = 0.0f;
        _playing = true;
        // Writes the opening pose now, so the object does not show its old pose until the next
        // Update.
        Apply(_clips[i], 0.0f);
        // A clip of one keyframe (or none) is finished as soon as it starts.
        if (_clips[i].Length() <= 0.0f) Advance(0.0f);
        return true;
    }
    Log::Warning("Animation on '" + gameObject().name() + "': no clip named '" + clipName + "'");
    return false;
}

void Animation::Stop() {
    // The pose and time stay where they are and onFinished is not raised; Play starts again from
    // zero.
    _playing = false;
}

void Animation::OnEnable() {
    if (_playAutomatically && !_clips.empty()) Play();
}

void Animation::Update() {
    Advance(world().time().deltaTime);
}

void Animation::Advance(float deltaTime) {
    if (!_playing) return;
    const AnimationClip* clip = CurrentClip();
    if (!clip) {
        _playing = false;
        return;
    }
    const float length = clip->Length();
    _time += std::max(deltaTime, 0.0f);
    // A looping clip of zero length must not reach fmod, which gives NaN for a zero divisor; it
    // finishes below like a clip that does not loop.
    if (clip->loop && length > 0.0f) {
        // The overshoot carries over: with length 2, a time of 2.2 becomes 0.2.
        _time = std::fmod(_time, length);
        Apply(*clip, _time);
        return;
    }
    if (_time >= length) {
        // A long frame may overshoot, so the time is pulled back and the clip ends exactly on its
        // last pose.
        _time = length;
        Apply(*clip, length);
        // Cleared before the event, so a listener can call Play and have it last. Nothing after
        // the event uses the clip, which a listener may have replaced.
        _playing = false;
        onFinished.Invoke();
        return;
    }
    Apply(*clip, _time);
}

namespace {

AnimationKeyframe Sample(const std::vector<AnimationKeyframe>& keys, float time) {
    // The list must not be empty; Apply checks that. These two returns also ensure that the search
    // below finds a keyframe with another before it.
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKeyframe& k) { return t < k.time; });
    const AnimationKeyframe& b = *next;
    const AnimationKeyframe& a = *(next - 1);
    const float span = b.time - a.time;
    // Keys at 1.0 and 3.0 with time 1.5 give 0.25, so alpha going from 1 to 0 is 0.75.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return {time, glm::mix(a.position, b.position, f), glm::mix(a.scale, b.scale, f),
            a.alpha + (b.alpha - a.alpha) * f};
}

}  // namespace

void Animation::Apply(const AnimationClip& clip, float time) {
    if (clip.keyframes.empty()) return;
    const AnimationKeyframe pose = Sample(clip.keyframes, time);
    if (clip.animatePosition) transform().SetLocalPosition(pose.position);
    if (clip.animateScale) transform().SetLocalScale(pose.scale);
    if (clip.animateAlpha) {
        std::vector<Image*> images;
        gameObject().GetComponentsInChildren(images, true);
        for (Image* image : images) {
            Color c = image->color();
            // Replaces the image's own alpha but keeps its colour. The clamp handles keyframe
            // values outside the range: 1.2 becomes 1.
            c.a = std::clamp(pose.alpha, 0.0f, 1.0f);
            image->SetColor(c);
        }
        std::vector<Text*> texts;
        gameObject().GetComponentsInChildren(texts, true);
        for (Text* text : texts) {
            Color c = text->color();
            c.a = std::clamp(pose.alpha, 0.0f, 1.0f);
            text->SetColor(c);
        }
    }
}

}  // namespace cardrive::platform
