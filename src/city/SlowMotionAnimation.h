#pragma once

namespace cardrive {

namespace platform {
class Transform;
class World;
}  // namespace platform

// The slow motion of a jump about to land: time slows while the ground (or something ahead)
// comes within reach, so the player sees the landing.
class SlowMotionAnimation {
  public:
    static constexpr float MaxDistance = 4.0f;
    static constexpr float kNearest = 2.0f;
    static constexpr float kSlowScale = 0.2f;

    explicit SlowMotionAnimation(platform::World& world) : _world(world) {}

    // True when the ground below, or with nothing below something ahead, lies farther than
    // 2 and within 4 units.
    bool CheckDistance(const platform::Transform& point) const;
    void StartSlowmotion();
    void StopSlowmotion();

  private:
    platform::World& _world;
};

}  // namespace cardrive
