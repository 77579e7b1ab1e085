#pragma once

#include <glm/glm.hpp>

namespace cardrive::platform {

class Collider;
class GameObject;
class Rigidbody;

// What a component is told when its object starts touching another: the other side.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other's body object, else its collider's object
    Rigidbody* rigidbody = nullptr;      // the other's body, if it has one
    glm::vec3 point{0.0f};               // a contact point in the world
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from the other towards this object
    glm::vec3 relativeVelocity{0.0f};    // this object's velocity minus the other's
};

// The closest hit of a ray.
struct RaycastHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    Collider* collider = nullptr;
};

}  // namespace cardrive::platform
