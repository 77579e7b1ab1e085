/*
 * Registers colliders with the physics world and hands over their shapes as plain data. Enabling
 * and disabling add and remove the collider; the setters store a value and call ShapeChanged,
 * which has the physics world detach the collider and attach it again. Shape() is read when the
 * collision shape is next built and returns sizes without the object's scale, which BuildShape
 * applies later.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Colliders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"

namespace cardrive::platform {

void Collider::OnEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged flag returns early, because a real change moves the collider between its own
    // Bullet object and the body's compound, which costs a rebuild.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without an entry nothing has been built yet; the stored values are read once the collider is
    // added.
    if (!_entry) return;
    if (PhysicsWorld* physics = PhysicsWorld::Of(world())) physics->ColliderChanged(*this);
}

// --- the shapes ------------------------------------------------------------------------------

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    ReflectCommon(type);
    type.Field("size", &BoxCollider::_size);
}
void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}
ColliderShape BoxCollider::Shape() {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = _size;
    return s;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    ReflectCommon(type);
    type.Field("radius", &SphereCollider::_radius);
}
void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}
ColliderShape SphereCollider::Shape() {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = _radius;
    return s;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    ReflectCommon(type);
    type.Field("radius", &CapsuleCollider::_radius)
        .Field("height", &CapsuleCollider::_height)
        .Field("direction", &CapsuleCollider::_direction);
}
void CapsuleCollider::SetSize(float radius, float height) {
    _radius = radius;
    _height = height;
    ShapeChanged();
}
ColliderShape CapsuleCollider::Shape() {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    ReflectCommon(type);
    type.Field("mesh", &MeshCollider::_mesh);
}
void MeshCollider::SetMeshName(std::string name) {
    _mesh = std::move(name);
    ShapeChanged();
}
ColliderShape MeshCollider::Shape() {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    // Meshes live in the render system's library; a world without one has no meshes to give.
    RenderSystem* render = world().GetSystem<RenderSystem>();
    // The mesh pointer is still null here, and BuildMesh answers that with a unit box and a
    // warning.
    if (!render) return s;
    if (!_mesh.empty()) {
        // The pointer is borrowed; BuildMesh copies the vertices it needs into Bullet's own data.
        s.mesh = &render->meshes().Get(_mesh);
    } else if (MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>()) {
        s.mesh = &renderer->mesh();
    }
    return s;
}

}  // namespace cardrive::platform
