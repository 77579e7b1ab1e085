#pragma once

#include <glm/glm.hpp>
#include <limits>

namespace cardrive::platform {

class World;
class BoxCollider2D;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    float distance = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

// Ray casts against the 2D colliders of the active objects of a world, in world units (screen
// pixels for screen-space UI). A ray that starts inside a collider hits it at distance 0.
class Physics2D {
  public:
    // The nearest hit; among equal distances the collider met first in the hierarchy.
    static RaycastHit2D Raycast(World& world, const glm::vec2& origin, const glm::vec2& direction,
                                float maxDistance = std::numeric_limits<float>::infinity());
};

}  // namespace cardrive::platform
