/*
 * Probes for ground or an obstacle near a point and switches the whole world's time scale between
 * slow and normal.
 */
#include "city/SlowMotionAnimation.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace cardrive {

bool SlowMotionAnimation::CheckDistance(const platform::Transform& point) const {
    platform::PhysicsWorld* physics = platform::PhysicsWorld::Of(_world);
    if (!physics) return false;
    const glm::vec3 origin = point.Position();
    platform::RaycastHit hit;
    // The forward ray is cast only when the downward one misses: ground 1 unit below gives false,
    // even with a wall 3 units ahead.
    if (!physics->Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), MaxDistance, hit) &&
        !physics->Raycast(origin, point.Forward(), MaxDistance, hit)) {
        return false;
    }
    return hit.distance > kNearest;
}

void SlowMotionAnimation::StartSlowmotion() {
    _world.time().timeScale = kSlowScale;
}

void SlowMotionAnimation::StopSlowmotion() {
    _world.time().timeScale = 1.0f;
}

}  // namespace cardrive
