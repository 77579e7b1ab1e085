#pragma once

#include <string>

#include "platform/physics/Collider.h"

namespace cardrive::platform {

// A box; data field "size" (full size, scaled by the object's scale).
class BoxCollider : public Collider {
  public:
    static void Reflect(TypeBuilder<BoxCollider>& type);
    const glm::vec3& size() const { return _size; }
    void SetSize(const glm::vec3& size);
    ColliderShape Shape() override;

  private:
    glm::vec3 _size{1.0f};
};

// A ball; data field "radius" (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
  public:
    static void Reflect(TypeBuilder<SphereCollider>& type);
    float radius() const { return _radius; }
    void SetRadius(float radius);
    ColliderShape Shape() override;

  private:
    float _radius = 0.5f;
};

// A capsule; data fields "radius", "height" (end to end) and "direction" (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
  public:
    static void Reflect(TypeBuilder<CapsuleCollider>& type);
    ColliderShape Shape() override;
    void SetSize(float radius, float height);

  private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

// The triangles of the object's mesh: data field "mesh" names one, else the object's own
// MeshRenderer gives it. Static, it collides with its exact triangles; on a body it uses their
// convex hull. Large grounds should be meshes (or tiles): wheel rays are exact on triangles.
class MeshCollider : public Collider {
  public:
    static void Reflect(TypeBuilder<MeshCollider>& type);
    ColliderShape Shape() override;
    void SetMeshName(std::string name);

  private:
    std::string _mesh;
};

}  // namespace cardrive::platform
