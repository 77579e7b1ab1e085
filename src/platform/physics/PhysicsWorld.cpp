/*
 * Runs a Bullet world behind the engine's components and carries poses and contacts between them.
 * Static colliders and triggers get their own collision object; solid colliders at or below a
 * registered Rigidbody become children of its compound. FixedStep passes moved transforms to
 * Bullet, simulates, writes poses back and then calls contact handlers; Input later shows a blend
 * of the last two steps. Impl owns the entries, and a component's _entry points to its own while
 * registered. Changed parts mark a body dirty, and its compound is rebuilt before the next step,
 * ray or BulletBody call.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletAccess.h"
#include "platform/render/Mesh.h"

namespace cardrive::platform {

using namespace physics;

namespace {

// These go into a Bullet object's user index, so ColliderOf knows whether the user pointer is a
// ColliderEntry or a BodyEntry before casting it.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Contact points the simulation keeps a little apart from touching; these count as touching.
constexpr float kTouchDistance = 0.01f;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The quaternion is derived from Bullet's rotation matrix, so it is normalized to keep rounding
// from building up in the transforms.
Pose ToPose(const btTransform& t) {
    return {ToGlm(t.getOrigin()), glm::normalize(ToGlm(t.getRotation()))};
}
Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}
bool SamePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

}  // namespace

struct BodyEntry;

// The record of one registered collider. Bullet keeps raw pointers to the shape, triangles and
// object, so the entry owns them, and it lives on the heap because _entry, the user pointer and
// BodyEntry::parts hold its address. A trigger on a body has both body and object set, but is not
// among the body's parts.
struct ColliderEntry {
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;  // null: static (or a trigger of no body)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btCollisionShape> unscaledMesh;  // what a scaled mesh shape wraps
    std::unique_ptr<btCollisionObject> object;       // statics and triggers
    Pose lastPose;                                   // of the collider's object, for statics
};

// The record of one registered Rigidbody. Its poses are those of the object's origin, while the
// Bullet body sits at the centre of mass; BodyFrame and ObjectPose convert between the two.
struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> parts;  // compound children, in order
    // While this is set, the compound may still point to shapes that Detach has freed, so
    // RebuildCompound has to run before Bullet uses it.
    bool shapeDirty = true;
    Pose previous;  // object poses at the last two steps
    Pose current;
    // BeforeStep compares the transform with these to tell a placement by other code from a pose
    // written here.
    glm::vec3 writtenPosition{0.0f};  // local values last written into the transform
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// The dynamics world refers to the four Bullet members above it, so it is declared after them: it
// is built last of the five and destroyed first.
struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    ContactTracker contacts{kCollisionRestartSeconds};
    // The sum of the step lengths so far, used as the clock for the contact restart time.
    double time = 0.0;
    std::vector<ContactTracker::Notice> notices;  // reused while notifying

    Impl() { dynamics.setGravity(btVector3(0, -kGravity, 0)); }

    // This body runs before the members are destroyed, so objects leave the dynamics world while
    // both still exist. The components have to be alive here, since their _entry is cleared.
    ~Impl() {
        for (auto& c : colliders) {
            if (c->object) dynamics.removeCollisionObject(c->object.get());
            c->collider->_entry = nullptr;
        }
        for (auto& b : bodies) {
            dynamics.removeRigidBody(b->body.get());
            b->rigidbody->_entry = nullptr;
        }
    }

    static ColliderEntry* EntryOf(const Collider& c) {
        return static_cast<ColliderEntry*>(c._entry);
    }
    static BodyEntry* EntryOf(const Rigidbody& b) { return static_cast<BodyEntry*>(b._entry); }

    // --- shapes

    void BuildShape(ColliderEntry& e, bool onBody) {
        // The old shape goes before the triangle data it points to.
        e.shape.reset();
        e.triangles.reset();
        e.unscaledMesh.reset();
        const ColliderShape s = e.collider->Shape();
        // Absolute values keep the sizes positive when the object is mirrored by a negative scale.
        const glm::vec3 scale = glm::abs(e.collider->transform().LossyScale());
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                // Bullet takes half extents: size 2 under a scale of -3 gives 2 * 3 * 0.5 = 3.
                e.shape =
                    std::make_unique<btBoxShape>(physics::ToBt(glm::abs(s.size) * scale * 0.5f));
                break;
            case ColliderShape::Kind::Sphere:
                // A sphere shape has one radius and cannot stretch: radius 0.5 under scale (1, 2,
                // 3) becomes 1.5.
                e.shape = std::make_unique<btSphereShape>(std::abs(s.radius) *
                                                          std::max({scale.x, scale.y, scale.z}));
                break;
            case ColliderShape::Kind::Capsule: {
                // The clamp keeps scale[axis] in range; a direction of 5 is treated as 2, the z
                // axis.
                const int axis = std::clamp(s.direction, 0, 2);
                const float across = axis == 0   ? std::max(scale.y, scale.z)
                                     : axis == 1 ? std::max(scale.x, scale.z)
                                                 : std::max(scale.x, scale.y);
                const float radius = std::abs(s.radius) * across;
                // Bullet's capsule height is the cylinder without its caps: height 2 and radius
                // 0.5 leave 2 - 1 = 1. Height 1 and radius 1 would leave -1, so it becomes 0 and
                // the capsule is a ball.
                const float cylinder =
                    std::max(0.0f, std::abs(s.height) * scale[axis] - 2 * radius);
                if (axis == 0)
                    e.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                else if (axis == 1)
                    e.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                else
                    e.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                break;
            }
            case ColliderShape::Kind::Mesh:
                BuildMesh(e, s.mesh, scale, onBody);
                break;
        }
    }

    void BuildMesh(ColliderEntry& e, const Mesh* mesh, const glm::vec3& scale, bool onBody) {
        // Some shape has to come out of this, because the callers hand e.shape to Bullet without
        // checking for null.
        if (!mesh || mesh->TriangleCount() == 0) {
            Log::Warning("MeshCollider on '" + e.collider->gameObject().name() +
                         "' has no mesh with triangles; it collides as a unit box");
            e.shape = std::make_unique<btBoxShape>(physics::ToBt(scale * 0.5f));
            return;
        }
        // Bullet's triangle mesh shape is meant for objects that do not move and gives no usable
        // inertia, so a part of a body gets the hull of the vertices.
        if (onBody) {
            auto hull = std::make_unique<btConvexHullShape>();
            for (const glm::vec3& p : mesh->positions)
                hull->addPoint(physics::ToBt(p * scale), false);
            // The points were added without updating the bounds, which are computed once here for
            // the whole hull.
            hull->recalcLocalAabb();
            e.shape = std::move(hull);
            return;
        }
        // The shape built below reads this data through a pointer, so the entry has to keep it as
        // long as the shape.
        e.triangles = std::make_unique<btTriangleMesh>();
        // An incomplete last triangle is left out: with 7 indices the loop uses 0 to 5 and stops.
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            e.triangles->addTriangle(physics::ToBt(mesh->positions[mesh->indices[i]] * scale),
                                     physics::ToBt(mesh->positions[mesh->indices[i + 1]] * scale),
                                     physics::ToBt(mesh->positions[mesh->indices[i + 2]] * scale));
        }
        e.shape = std::make_unique<btBvhTriangleMeshShape>(e.triangles.get(), true);
    }

    // Where the collider's shape sits in the world: its object's pose moved by the centre.
    static btTransform ColliderWorld(const Collider& c) {
        const Transform& t = c.transform();
        const glm::quat rotation = t.Rotation();
        // The centre is scaled with its sign, then rotated: centre (1, 0, 0), scale 2 and a
        // quarter turn about y give (0, 0, -2).
        const glm::vec3 offset = rotation * (c.center() * t.LossyScale());
        return btTransform(physics::ToBt(rotation), physics::ToBt(t.Position() + offset));
    }

    // --- statics and triggers

    void AddStandalone(ColliderEntry& e) {
        // A mesh keeps its exact triangles here, also for a trigger that belongs to a body.
        BuildShape(e, false);
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setUserPointer(&e);
        e.object->setUserIndex(kColliderTag);
        e.object->setWorldTransform(ColliderWorld(*e.collider));
        e.lastPose = WorldPose(e.collider->transform());
        // Bullet considers a pair when each side's group is in the other's mask. These defaults
        // are for a solid static: it meets dynamic bodies, moving triggers and rays, but not other
        // statics or kinematic bodies.
        int group = kStaticGroup;
        int mask = kDynamicGroup | kMovingTriggerGroup | kRayGroup;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (e.collider->isTrigger()) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            // A trigger on a body travels with it, so it is kinematic and also looks for statics;
            // one without a body looks for bodies. Neither mask has the ray group, so rays pass
            // through triggers.
            if (e.body) {
                group = kMovingTriggerGroup;
                mask = kDynamicGroup | kKinematicGroup | kStaticGroup;
                flags = btCollisionObject::CF_KINEMATIC_OBJECT |
                        btCollisionObject::CF_NO_CONTACT_RESPONSE;
            } else {
                group = kStaticTriggerGroup;
                mask = kDynamicGroup | kKinematicGroup;
            }
        }
        e.object->setCollisionFlags(flags);
        dynamics.addCollisionObject(e.object.get(), group, mask);
    }

    void RemoveStandalone(ColliderEntry& e) {
        if (!e.object) return;
        // Bullet holds a raw pointer to the object, so it has to leave the dynamics world before
        // it is freed.
        dynamics.removeCollisionObject(e.object.get());
        e.object.reset();
    }

    // --- bodies

    static Rigidbody* OwnerBody(const Collider& c) {
        // The search starts at the collider's own object, and the nearest registered body wins. A
        // Rigidbody without an entry is passed over, so the collider may go to one higher up.
        // AddBody and RemoveBody depend on this check.
        for (const Transform* t = &c.transform(); t; t = t->Parent()) {
            if (Rigidbody* rb = t->Owner().GetComponent<Rigidbody>()) {
                if (rb->_entry) return rb;
            }
        }
        return nullptr;
    }

    // Chooses the collider's place from the current hierarchy. A solid collider under a body is
    // queued as a part and its shape is built at the next rebuild; otherwise its own object is
    // built at once. The entry must be detached first, or it could be listed in parts twice.
    void Attach(ColliderEntry& e) {
        Rigidbody* owner = OwnerBody(*e.collider);
        e.body = owner ? EntryOf(*owner) : nullptr;
        if (e.collider->isTrigger() || !e.body) {
            AddStandalone(e);
        } else {
            e.body->parts.push_back(&e);
            e.body->shapeDirty = true;
        }
    }

    // Undoes Attach in both of its forms. A trigger on a body is not found in parts, so the erase
    // removes nothing and the body is just rebuilt once.
    void Detach(ColliderEntry& e) {
        RemoveStandalone(e);
        if (e.body) {
            auto& parts = e.body->parts;
            parts.erase(std::remove(parts.begin(), parts.end(), &e), parts.end());
            e.body->shapeDirty = true;
        }
        e.body = nullptr;
        // The shape is freed last, after the standalone object that used it has gone.
        e.shape.reset();
    }

    // Bullet's body origin is the centre of mass. An unrotated object at (5, 0, 0) with
    // centerOfMass (0, 1, 0) gets its frame at (5, 1, 0), and ObjectPose takes the offset off
    // again.
    static btTransform BodyFrame(const Rigidbody& rb, const Pose& objectPose) {
        const glm::vec3 origin = objectPose.position + objectPose.rotation * rb.centerOfMass();
        return btTransform(physics::ToBt(objectPose.rotation), physics::ToBt(origin));
    }
    static Pose ObjectPose(const Rigidbody& rb, const btTransform& frame) {
        Pose p = ToPose(frame);
        p.position -= p.rotation * rb.centerOfMass();
        return p;
    }

    // Copies the Rigidbody's settings to Bullet and puts the body in the matching collision
    // groups. It computes inertia from the compound, so RebuildCompound calls it after the parts
    // are in.
    void ApplyBodySettings(BodyEntry& b) {
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const bool kinematic = rb.isKinematic();
        // Bullet treats mass 0 as immovable by forces. That is wanted for a kinematic body, while
        // a dynamic one is kept at 0.0001 or more.
        const float mass = kinematic ? 0.0f : std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(mass, inertia);
            } else {
                // With no parts there is no shape to compute from, and zero inertia would stop the
                // body from turning. It gets one value for the three axes: mass 10 gives 4.
                inertia = btVector3(1, 1, 1) * (0.4f * mass);
            }
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        body.setDamping(std::clamp(rb.drag(), 0.0f, 1.0f),
                        std::clamp(rb.angularDrag(), 0.0f, 1.0f));
        const int m = rb.constraints();
        body.setLinearFactor(btVector3(m & FreezePositionX ? 0 : 1, m & FreezePositionY ? 0 : 1,
                                       m & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(m & FreezeRotationX ? 0 : 1, m & FreezeRotationY ? 0 : 1,
                                        m & FreezeRotationZ ? 0 : 1));
        // The factors act on later changes, so speed the body already has along a frozen axis is
        // taken out here.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
        body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.setActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        // Bullet ignores setActivationState while a body is in DISABLE_DEACTIVATION, so one that
        // has stopped being kinematic has to be forced back to the active state.
        if (!kinematic) body.forceActivationState(ACTIVE_TAG);
        body.setGravity(rb.useGravity() && !kinematic ? btVector3(0, -kGravity, 0)
                                                      : btVector3(0, 0, 0));
        // Re-adding puts the body in the groups of what it is now.
        dynamics.removeRigidBody(&body);
        if (kinematic) {
            dynamics.addRigidBody(
                &body, kKinematicGroup,
                kDynamicGroup | kStaticTriggerGroup | kMovingTriggerGroup | kRayGroup);
        } else {
            // The mask -1 has all bits set, which leaves it to the other object's mask whether the
            // pair is tested.
            dynamics.addRigidBody(&body, kDynamicGroup, -1);
            // addRigidBody gives a dynamic body the world's gravity, so a body with useGravity off
            // needs its own value set again afterwards.
            body.setGravity(rb.useGravity() ? btVector3(0, -kGravity, 0) : btVector3(0, 0, 0));
        }
    }

    void RebuildCompound(BodyEntry& b) {
        b.shapeDirty = false;
        while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(0);
        // Child transforms are relative to the body frame, not the object's origin. With an
        // unrotated frame at (0, 1, 0), a collider at (0, 3, 0) becomes a child at (0, 2, 0).
        const btTransform frameInverse =
            BodyFrame(*b.rigidbody, WorldPose(b.rigidbody->transform())).inverse();
        // Children are added in the order of parts, so child index i and parts[i] mean the same
        // collider; ColliderOf relies on it.
        for (ColliderEntry* part : b.parts) {
            BuildShape(*part, true);
            b.compound->addChildShape(frameInverse * ColliderWorld(*part->collider),
                                      part->shape.get());
        }
        // Inertia depends on the children, so the mass settings are applied again after the
        // rebuild.
        ApplyBodySettings(b);
    }

    void AddBody(Rigidbody& rb) {
        auto entry = std::make_unique<BodyEntry>();
        BodyEntry& b = *entry;
        b.rigidbody = &rb;
        b.compound = std::make_unique<btCompoundShape>();
        const Pose pose = WorldPose(rb.transform());
        b.motion = std::make_unique<btDefaultMotionState>(BodyFrame(rb, pose));
        // The mass of 1 is provisional; RebuildCompound below applies the real one.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, b.motion.get(), b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodyTag);
        // With both poses equal, Input has nothing to blend until the first step has run.
        b.previous = b.current = pose;
        MarkWritten(b);
        // This must be set before the colliders below are visited, because OwnerBody accepts a
        // body once it has an entry.
        rb._entry = &b;
        dynamics.addRigidBody(b.body.get(), kDynamicGroup, -1);
        bodies.push_back(std::move(entry));
        // Colliders below that were static (or on a body above this one) now belong to it.
        std::vector<Collider*> below;
        rb.gameObject().GetComponentsInChildren(below, false);
        for (Collider* c : below) {
            // A collider without an entry is not registered yet and finds its body when it is
            // added.
            if (ColliderEntry* e = EntryOf(*c)) {
                // A collider with a nearer registered body stays with that one.
                if (OwnerBody(*c) != &rb) continue;
                Detach(*e);
                Attach(*e);
            }
        }
        RebuildCompound(b);
        // The stored velocity was set before registration or saved by RemoveBody. It is applied
        // after the rebuild, when the linear factor already reflects the frozen axes.
        b.body->setLinearVelocity(physics::ToBt(rb._velocity) * b.body->getLinearFactor());
        b.body->setAngularVelocity(physics::ToBt(rb._angularVelocity) * b.body->getAngularFactor());
    }

    void RemoveBody(Rigidbody& rb) {
        BodyEntry* b = EntryOf(rb);
        if (!b) return;
        // Saved so that velocity() still answers without an entry and a later AddBody resumes at
        // the same speed.
        rb._velocity = ToGlm(b->body->getLinearVelocity());
        rb._angularVelocity = ToGlm(b->body->getAngularVelocity());
        dynamics.removeRigidBody(b->body.get());
        // Cleared before the colliders attach again, so OwnerBody skips this body and they join a
        // higher one or become static.
        rb._entry = nullptr;
        // A copy is needed because Detach erases from b->parts.
        std::vector<ColliderEntry*> parts = b->parts;
        for (auto& c : colliders) {
            // Triggers are not in parts but do point to this body, so they have to be moved off it
            // as well.
            if (c->body == b && c->collider->isTrigger()) parts.push_back(c.get());
        }
        for (ColliderEntry* part : parts) {
            Detach(*part);
        }
        // By now no collider entry points to the body, so it can be freed before the colliders
        // find their new place.
        bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                                  [b](const auto& p) { return p.get() == b; }));
        for (ColliderEntry* part : parts) Attach(*part);
    }

    // Local values are remembered, so a moving parent alone does not look like a placement of this
    // object. They are read back from the transform to include the rounding of its conversion.
    void MarkWritten(BodyEntry& b) {
        b.writtenPosition = b.rigidbody->transform().LocalPosition();
        b.writtenRotation = b.rigidbody->transform().LocalRotation();
    }

    void WritePose(BodyEntry& b, const Pose& pose) {
        b.rigidbody->transform().SetPositionAndRotation(pose.position, pose.rotation);
        MarkWritten(b);
    }

    // Moves the body without simulated motion and leaves its velocity alone. Setting the
    // interpolation transform too keeps Bullet from deriving speed for a kinematic body from the
    // jump, and equal previous and current poses keep Input from blending across it. The caller
    // sets the transform and calls MarkWritten.
    void Teleport(BodyEntry& b, const Pose& pose) {
        const btTransform frame = BodyFrame(*b.rigidbody, pose);
        b.body->setWorldTransform(frame);
        b.body->setInterpolationWorldTransform(frame);
        b.motion->setWorldTransform(frame);
        b.body->activate(true);
        b.previous = b.current = pose;
    }

    void FlushShapes() {
        // Several changes to a body's parts between two steps cost one rebuild.
        for (auto& b : bodies) {
            if (b->shapeDirty) RebuildCompound(*b);
        }
    }

    // --- the step

    void BeforeStep() {
        FlushShapes();
        for (auto& entry : bodies) {
            BodyEntry& b = *entry;
            const Transform& t = b.rigidbody->transform();
            if (b.rigidbody->isKinematic()) {
                const Pose pose = WorldPose(t);
                // Bullet reads a kinematic body's pose from its motion state during the step and
                // works out its speed from the change, which is how it carries or pushes what it
                // touches.
                b.motion->setWorldTransform(BodyFrame(*b.rigidbody, pose));
                b.previous = b.current = pose;
            } else if (t.LocalPosition() != b.writtenPosition ||
                       t.LocalRotation() != b.writtenRotation) {
                // Someone placed the object: the body goes there.
                Teleport(b, WorldPose(t));
                MarkWritten(b);
            }
        }
        for (auto& entry : colliders) {
            ColliderEntry& c = *entry;
            // Parts of a body have no object of their own and move with the compound.
            if (!c.object) continue;
            const Pose pose = WorldPose(c.collider->transform());
            if (SamePose(pose, c.lastPose)) continue;
            c.lastPose = pose;
            c.object->setWorldTransform(ColliderWorld(*c.collider));
            // The broadphase finds pairs by stored bounds, so they are refreshed along with the
            // new transform.
            dynamics.updateSingleAabb(c.object.get());
        }
    }

    void AfterStep() {
        for (auto& entry : bodies) {
            BodyEntry& b = *entry;
            // A kinematic body follows its transform, so there is no result to write back.
            if (b.rigidbody->isKinematic()) continue;
            // The last two step poses are kept for Input to blend between.
            b.previous = b.current;
            b.current = ObjectPose(*b.rigidbody, b.body->getWorldTransform());
            WritePose(b, b.current);
        }
    }

    void GatherContacts() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            // A manifold can exist while two objects are merely near each other; without points
            // there is no contact.
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            // One side without contact response is enough to make the pair a trigger pair.
            const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                // The distance is negative when the shapes overlap: -0.003 and 0.005 count as
                // touching, 0.02 does not.
                if (pt.getDistance() > kTouchDistance) continue;
                // For a compound the point's index is the child, so two parts of one body touching
                // the same ground are tracked as two pairs.
                Collider* a = ColliderOf(o0, pt.m_index0);
                Collider* b = ColliderOf(o1, pt.m_index1);
                // The normal points from body 1 towards body 0.
                contacts.Touch(a, b, trigger, ToGlm(pt.getPositionWorldOnB()),
                               ToGlm(pt.m_normalWorldOnB));
            }
        }
    }
};

// Finds the collider behind a Bullet object from its tag. An index outside a body's parts, such as
// the -1 from Raycast, gives the first part; a body without parts or an unknown tag gives null.
Collider* physics::ColliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    if (object->getUserIndex() == kColliderTag)
        return static_cast<ColliderEntry*>(object->getUserPointer())->collider;
    if (object->getUserIndex() == kBodyTag) {
        auto* b = static_cast<BodyEntry*>(object->getUserPointer());
        if (b->parts.empty()) return nullptr;
        const std::size_t i =
            childIndex >= 0 && static_cast<std::size_t>(childIndex) < b->parts.size() ? childIndex
                                                                                      : 0;
        return b->parts[i]->collider;
    }
    return nullptr;
}

btDiscreteDynamicsWorld& physics::DynamicsWorld(PhysicsWorld& world) {
    return world.impl().dynamics;
}

// Gives the Bullet body behind a Rigidbody, or null while it is not registered. A dirty compound
// is rebuilt first, so the caller sees a shape, mass and inertia that match the current colliders.
btRigidBody* physics::BulletBody(Rigidbody& body) {
    BodyEntry* b = PhysicsWorld::Impl::EntryOf(body);
    if (!b) return nullptr;
    if (b->shapeDirty) {
        if (PhysicsWorld* world = PhysicsWorld::Of(body.world())) world->impl().RebuildCompound(*b);
    }
    return b->body.get();
}

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
// Defined where Impl is complete, since unique_ptr cannot destroy an incomplete type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(World& world) {
    return world.GetSystem<PhysicsWorld>();
}

std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}
std::size_t PhysicsWorld::StaticColliderCount() const {
    // Solid parts of bodies have no object of their own and are not counted.
    return std::count_if(_impl->colliders.begin(), _impl->colliders.end(),
                         [](const auto& c) { return c->object && !c->collider->isTrigger(); });
}
std::size_t PhysicsWorld::TriggerCount() const {
    return std::count_if(_impl->colliders.begin(), _impl->colliders.end(),
                         [](const auto& c) { return c->collider->isTrigger(); });
}

void PhysicsWorld::Add(Collider& collider) {
    // A second add would make a second entry for the same collider, so it does nothing.
    if (collider._entry) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // The entry is linked and stored before Attach, which leaves its address in Bullet or in the
    // body's parts.
    collider._entry = entry.get();
    _impl->colliders.push_back(std::move(entry));
    _impl->Attach(*_impl->colliders.back());
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderEntry* e = Impl::EntryOf(collider);
    if (!e) return;
    _impl->Detach(*e);
    // Forgetting is silent: the colliders it was touching get no exit notice.
    _impl->contacts.Forget(&collider);
    collider._entry = nullptr;
    auto& list = _impl->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; }));
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (!body._entry) _impl->AddBody(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    _impl->RemoveBody(body);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    ColliderEntry* e = Impl::EntryOf(collider);
    if (!e) return;
    // Detaching and attaching handles a new size, centre or trigger flag alike. The contact
    // history stays, so a resized trigger does not report again the bodies it still touches.
    _impl->Detach(*e);
    _impl->Attach(*e);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (BodyEntry* b = Impl::EntryOf(body)) _impl->ApplyBodySettings(*b);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit) {
    const float length = glm::length(direction);
    // A zero direction would divide by zero below. On a false return hit is left as it was.
    if (length <= 0.0f || maxDistance <= 0.0f) return false;
    // Bodies whose colliders changed since the last step need their new shape before the ray meets
    // them.
    _impl->FlushShapes();
    // The direction may have any length above zero: (0, -2, 0) with maxDistance 10 ends 10 below
    // the origin.
    const glm::vec3 end = origin + direction / length * maxDistance;
    btCollisionWorld::ClosestRayResultCallback result(physics::ToBt(origin), physics::ToBt(end));
    result.m_collisionFilterGroup = kRayGroup;
    result.m_collisionFilterMask = kRayMask;
    _impl->dynamics.rayTest(result.m_rayFromWorld, result.m_rayToWorld, result);
    if (!result.hasHit()) return false;
    // The fraction runs along the full ray: 0.25 of a maxDistance of 10 is 2.5.
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.point = ToGlm(result.m_hitPointWorld);
    hit.normal = ToGlm(result.m_hitNormalWorld.normalized());
    // The ray result does not name a compound's child; the body's first collider stands in.
    hit.collider = ColliderOf(result.m_collisionObject, -1);
    return true;
}

namespace {

// Tells every component of the collider's object (and of its body's object, when that is
// another) through `call`; objects deactivated by an earlier handler hear nothing more.
template <class Fn>
void NotifyObjects(Collider& collider, Fn&& call) {
    GameObject* first = &collider.gameObject();
    Rigidbody* body = collider.attachedRigidbody();
    GameObject* second = body && &body->gameObject() != first ? &body->gameObject() : nullptr;
    for (GameObject* object : {first, second}) {
        if (!object) continue;
        // A handler may destroy the object or change its components, so the loop checks the
        // reference and reads the size anew on each pass instead of holding iterators.
        const Ref<GameObject> alive(object);
        for (std::size_t i = 0; alive && i < object->Components().size(); ++i) {
            if (!object->ActiveInHierarchy()) break;
            Component* c = object->Components()[i].get();
            if (c->IsAlive()) call(*c);
        }
    }
}

Collision CollisionFor(Collider& self, Collider& other, const glm::vec3& point,
                       const glm::vec3& normalTowardsSelf) {
    Collision c;
    c.collider = &other;
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.point = point;
    c.normal = normalTowardsSelf;
    // A side without a body counts as standing still, so a body moving at (3, 0, 0) into a static
    // collider gets (3, 0, 0). These are the velocities after the step.
    const glm::vec3 mine =
        self.attachedRigidbody() ? self.attachedRigidbody()->velocity() : glm::vec3(0);
    const glm::vec3 theirs = c.rigidbody ? c.rigidbody->velocity() : glm::vec3(0);
    c.relativeVelocity = mine - theirs;
    return c;
}

}  // namespace

// Advances the simulation by one step and tells the components what began or stopped touching.
// Poses are written back before the handlers run, so they see the objects where this step put
// them.
void PhysicsWorld::FixedStep(World&, float dt) {
    Impl& s = *_impl;
    s.BeforeStep();
    // With 0 substeps Bullet makes one step of exactly dt instead of splitting the time by its own
    // fixed step.
    s.dynamics.stepSimulation(dt, 0);
    s.time += dt;
    s.AfterStep();
    s.GatherContacts();
    s.contacts.EndStep(s.time, dt);
    // Handlers may add and remove colliders, which changes the tracker: work on a copy.
    s.notices.assign(s.contacts.notices().begin(), s.contacts.notices().end());
    for (const ContactTracker::Notice& n : s.notices) {
        Collider* a = n.a.Get();
        Collider* b = n.b.Get();
        if (!a || !b) continue;
        // A collider gone from the world since (deactivated, destroyed) hears no more.
        const bool present = a->_entry && b->_entry;
        switch (n.kind) {
            case ContactTracker::Kind::TriggerEnter:
                if (!present) break;
                NotifyObjects(*a, [b](Component& c) { c.OnTriggerEnter(*b); });
                // The first side's handlers may have removed a collider, so both are checked again
                // before the other side is told.
                if (b->_entry && a->_entry)
                    NotifyObjects(*b, [a](Component& c) { c.OnTriggerEnter(*a); });
                break;
            case ContactTracker::Kind::TriggerExit:
                if (!present) break;
                NotifyObjects(*a, [b](Component& c) { c.OnTriggerExit(*b); });
                if (b->_entry && a->_entry)
                    NotifyObjects(*b, [a](Component& c) { c.OnTriggerExit(*a); });
                break;
            case ContactTracker::Kind::CollisionStart: {
                if (!present) break;
                // Both records are made before a handler runs, so a handler that changes a
                // velocity does not alter what the other side is told.
                const Collision forA = CollisionFor(*a, *b, n.point, n.normal);
                const Collision forB = CollisionFor(*b, *a, n.point, -n.normal);
                NotifyObjects(*a, [&forA](Component& c) { c.OnCollisionEnter(forA); });
                if (b->_entry && a->_entry)
                    NotifyObjects(*b, [&forB](Component& c) { c.OnCollisionEnter(forB); });
                break;
            }
        }
    }
}

void PhysicsWorld::Input(World& world) {
    // 0 shows the previous step and 1 the current one: positions 2 and 4 with a blend of 0.25 show
    // 2.5.
    const float blend = std::clamp(world.time().fixedStepBlend, 0.0f, 1.0f);
    for (auto& entry : _impl->bodies) {
        BodyEntry& b = *entry;
        if (b.rigidbody->isKinematic() || !b.rigidbody->interpolate()) continue;
        const Pose shown{glm::mix(b.previous.position, b.current.position, blend),
                         glm::slerp(b.previous.rotation, b.current.rotation, blend)};
        // WritePose also marks the values as written; otherwise BeforeStep would take the blended
        // pose for a placement and teleport the body there.
        _impl->WritePose(b, shown);
    }
}

void PhysicsWorld::SceneUnloading(World&) {
    // The objects leave one by one as they are destroyed; what they were touching goes now.
    _impl->contacts.Clear();
}

// --- the components' side --------------------------------------------------------------------

Rigidbody* Collider::attachedRigidbody() const {
    if (auto* e = static_cast<ColliderEntry*>(_entry))
        return e->body ? e->body->rigidbody : nullptr;
    return nullptr;
}

// While registered, Bullet's value counts and _velocity may be out of date; RemoveBody brings it
// up to date.
glm::vec3 Rigidbody::velocity() const {
    if (auto* b = static_cast<BodyEntry*>(_entry)) return ToGlm(b->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    // Kept also for a body that is not registered yet; AddBody hands it to Bullet.
    _velocity = v;
    if (auto* b = static_cast<BodyEntry*>(_entry)) {
        b->body->setLinearVelocity(physics::ToBt(v) * b->body->getLinearFactor());
        // A sleeping body would not move with its new velocity, so a nonzero one wakes it; zero
        // leaves its sleep alone.
        if (glm::dot(v, v) > 0.0f) b->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (auto* b = static_cast<BodyEntry*>(_entry)) return ToGlm(b->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& v) {
    _angularVelocity = v;
    if (auto* b = static_cast<BodyEntry*>(_entry)) {
        b->body->setAngularVelocity(physics::ToBt(v) * b->body->getAngularFactor());
        if (glm::dot(v, v) > 0.0f) b->body->activate(true);
    }
}

// Does nothing without a registered body or on a kinematic one. Force and Acceleration build up
// until the next step uses them, while Impulse and VelocityChange alter the velocity at once.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    auto* b = static_cast<BodyEntry*>(_entry);
    if (!b || _isKinematic) return;
    btRigidBody& body = *b->body;
    const btVector3 f = physics::ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on
            // mass 10 is a force of 30.
            body.applyCentralForce(f * _mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so mass plays no part; the factor keeps frozen axes
            // still.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    // Bullet does not wake a sleeping body when a force is applied, so it is done here.
    body.activate(true);
}

glm::vec3 Rigidbody::position() const {
    // This is the pose of the last step or placement; the transform may hold a blended one written
    // by Input.
    if (auto* b = static_cast<BodyEntry*>(_entry)) return b->current.position;
    return transform().Position();
}

glm::quat Rigidbody::rotation() const {
    if (auto* b = static_cast<BodyEntry*>(_entry)) return b->current.rotation;
    return transform().Rotation();
}

// Places the object and its body at once, without waiting for the next step. The transform is set
// first because MarkWritten reads it, and BeforeStep then finds no difference and does not
// teleport a dynamic body a second time.
void Rigidbody::MovePose(const glm::vec3& position, const glm::quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
    auto* b = static_cast<BodyEntry*>(_entry);
    if (!b) return;
    PhysicsWorld* world = PhysicsWorld::Of(this->world());
    if (!world) return;
    world->impl().Teleport(*b, {position, rotation});
    world->impl().MarkWritten(*b);
}

}  // namespace cardrive::platform
