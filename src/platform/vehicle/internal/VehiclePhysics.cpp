/*
 * Runs a car's wheels on Bullet's ray-cast vehicle. Create copies the handling values into
 * Bullet's tuning, adds the wheels and registers the vehicle as an action of the dynamics world,
 * which then steps it until the destructor takes it out. Around a step, Apply, PushAt and Turn
 * feed forces in, while Contact, Pose and Compression read results back by wheel index. Connection
 * points are kept in car root space but Bullet's body space starts at the centre of mass, so that
 * offset is subtracted when a wheel is handed over or its reach is measured.
 */
#include "platform/vehicle/internal/VehiclePhysics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive::platform {

using namespace physics;

namespace {

// Below this the slip measure would divide by almost nothing.
constexpr float kMinSlipSpeed = 1.0f;  // m/s

// Wheel rays see what bodies see, except the car's own chassis and triggers.
class ChassisRaycaster : public btVehicleRaycaster {
  public:
    // Both references are kept, so the world and the chassis body must outlive the raycaster.
    ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : _world(world), _chassis(chassis) {}

    // A null return tells the vehicle that the wheel has no ground below it; result is written
    // only on a hit.
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct NotMe : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* me;
            NotMe(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), me(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                // The ray starts at the wheel's mount on the car, so without this test it could
                // hit the car's own body before the ground.
                if (proxy->m_clientObject == me) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
        } callback(from, to, &_chassis);
        callback.m_collisionFilterGroup = kRayGroup;
        callback.m_collisionFilterMask = kRayMask;
        _world.rayTest(from, to, callback);
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        // Bullet turns this fraction into the spring's length: with a rest length of 0.3 and a
        // radius of 0.35 the ray is 0.65 long, so a hit at 0.8 means 0.52 to the ground and a
        // spring 0.17 long.
        result.m_distFraction = callback.m_closestHitFraction;
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

  private:
    btDynamicsWorld& _world;
    const btCollisionObject& _chassis;
};

// Read right to left: a point goes from root space to world space, then into the parent's space.
glm::mat4 RootToLocal(const Transform& root, const Transform& parent) {
    return glm::inverse(parent.WorldMatrix()) * root.WorldMatrix();
}

}  // namespace

// The result keeps bare pointers to the body and the world, so both must outlive it.
std::unique_ptr<VehiclePhysics> VehiclePhysics::Create(VehicleController& car, Rigidbody& chassis,
                                                       btRigidBody& body, PhysicsWorld& world) {
    auto p = std::make_unique<VehiclePhysics>();
    const VehicleHandling& h = car.handling();
    p->body = &body;
    p->dynamics = &DynamicsWorld(world);
    p->centerOfMass = chassis.centerOfMass();
    p->restLength = h.suspensionRestLength;
    p->raycaster = std::make_unique<ChassisRaycaster>(*p->dynamics, body);
    p->tuning.m_suspensionStiffness = h.suspensionStiffness;
    // The spring is damped less while it is pressed in than while it extends: a damping of 2.5
    // gives 2.0 on the way in.
    p->tuning.m_suspensionCompression = h.suspensionDamping * 0.8f;
    p->tuning.m_suspensionDamping = h.suspensionDamping;
    // Bullet wants centimetres here, so 0.3 m becomes 30; Compression converts it back.
    p->tuning.m_maxSuspensionTravelCm = h.suspensionRestLength * 100.0f;
    p->tuning.m_frictionSlip = h.frontGrip;
    p->tuning.m_maxSuspensionForce = h.mass * PhysicsWorld::kGravity * 4.0f;
    p->vehicle = std::make_unique<btRaycastVehicle>(p->tuning, &body, p->raycaster.get());
    // Right is X, up is Y and forward is Z, the same basis columns the speed and contact methods
    // read.
    p->vehicle->setCoordinateSystem(0, 1, 2);
    // A body that Bullet has put to sleep does not move when forces are applied, so a parked car
    // could fail to pull away.
    body.setActivationState(DISABLE_DEACTIVATION);

    // The wheels sit where they are authored once the car has settled on its springs.
    const float sag = PhysicsWorld::kGravity / (4.0f * std::max(h.suspensionStiffness, 1.0f));
    const Transform& root = car.transform();
    const glm::mat4 worldToRoot = glm::inverse(root.WorldMatrix());
    for (const Ref<VehicleWheel>& ref : car.wheels()) {
        // An empty reference still adds a wheel, which keeps the indices here in step with
        // car.wheels().
        VehicleWheel* wheel = ref.Get();
        Wheel w;
        const glm::vec3 rest = glm::vec3(
            worldToRoot * glm::vec4(wheel ? wheel->transform().Position() : glm::vec3(0), 1.0f));
        // Four wheels share the weight, so each spring sags by gravity / (4 * stiffness): 9.81 and
        // 20 give about 0.123. With a rest length of 0.3 the mount goes 0.177 above the authored
        // centre, and the settled spring, 0.177 long, brings the wheel back to it.
        w.connection = rest + glm::vec3(0, h.suspensionRestLength - sag, 0);
        if (wheel && wheel->transform().Parent()) {
            w.parent = wheel->transform().Parent();
            // Taken once, so a parent that later moves against the car root is not followed.
            w.rootToParent = RootToLocal(root, *w.parent);
        }
        // Tested before the wheel is pushed, so indices 0 and 1 are the front: car.wheels() must
        // list the front wheels first.
        const bool front = p->wheels.size() < 2;
        btWheelInfo& info = p->vehicle->addWheel(
            ToBt(w.connection - p->centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
            h.suspensionRestLength, wheel ? wheel->radius() : 0.35f, p->tuning, front);
        // Scales down the height at which side forces act on the body, so hard cornering hardly
        // rolls the car.
        info.m_rollInfluence = 0.04f;
        info.m_frictionSlip = front ? h.frontGrip : h.rearGrip;
        p->wheels.push_back(w);
    }
    p->dynamics->addAction(p->vehicle.get());
    p->ResetSuspension();
    return p;
}

VehiclePhysics::~VehiclePhysics() {
    // The world holds a bare pointer to the vehicle, so it is removed before the members are
    // destroyed. The vehicle then goes before the raycaster it uses, because it is declared after
    // it.
    if (dynamics && vehicle) dynamics->removeAction(vehicle.get());
}

float VehiclePhysics::ForwardSpeed() const {
    const btVector3 forward = body->getWorldTransform().getBasis().getColumn(2);
    return body->getLinearVelocity().dot(forward);
}

float VehiclePhysics::SidewaysSpeed() const {
    const btVector3 right = body->getWorldTransform().getBasis().getColumn(0);
    return body->getLinearVelocity().dot(right);
}

// A positive turn about +Y swings +Z towards +X, the car's right, so the sign needs no change.
float VehiclePhysics::YawRate() const {
    const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    return body->getAngularVelocity().dot(up);
}

float VehiclePhysics::FrontReach() const {
    if (wheels.empty()) return 0.0f;
    return wheels.front().connection.z - centerOfMass.z;
}

float VehiclePhysics::RearReach() const {
    if (wheels.empty()) return 0.0f;
    return wheels.back().connection.z - centerOfMass.z;
}

void VehiclePhysics::Turn(float yawAcceleration) {
    if (yawAcceleration == 0.0f) return;
    const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    // The inverse inertia about the up axis. Dividing by it gives the torque for the wanted
    // acceleration: 2 rad/s² with an inverse of 0.0005 takes 4000. Zero means the body cannot
    // turn, hence the early return.
    const btScalar inverse = up.dot(body->getInvInertiaTensorWorld() * up);
    if (inverse <= btScalar(0)) return;
    body->applyTorque(up * (yawAcceleration / inverse));
}

WheelContact VehiclePhysics::Contact(std::size_t i) const {
    const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
    WheelContact c;
    c.grounded = info.m_raycastInfo.m_isInContact;
    if (!c.grounded) return c;
    c.point = ToGlm(info.m_raycastInfo.m_contactPointWS);
    const btMatrix3x3& basis = body->getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1);
    // Slip is measured against the wheel's own heading, so a steered wheel that rolls where it
    // points does not read as sliding.
    const btVector3 forward = btVector3(basis.getColumn(2)).rotate(up, info.m_steering);
    const btVector3 right = up.cross(forward);
    // The speed of the chassis at the contact point, its rotation included; Bullet expects the
    // offset from the centre of mass.
    const btVector3 velocity = body->getVelocityInLocalPoint(info.m_raycastInfo.m_contactPointWS -
                                                             body->getCenterOfMassPosition());
    const float along = velocity.dot(forward);
    const float across = velocity.dot(right);
    const float ground = std::max(std::abs(along), kMinSlipSpeed);
    // With 2 m/s across and 10 m/s along, this is 0.2; at a standstill 0.3 m/s across counts as
    // 0.3. The sign comes from the sideways speed alone, also in reverse.
    c.sidewaysSlip = across / ground;
    // How far the tyre has let go of the road in the simulation's friction model.
    c.forwardSlip = 1.0f - static_cast<float>(info.m_skidInfo);
    return c;
}

WheelPose VehiclePhysics::Pose(std::size_t i) const {
    const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
    const Wheel& w = wheels[i];
    const float length =
        info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : restLength;
    // The wheel hangs below its mount by the spring's length, or by the rest length in the air: a
    // mount at 0.5 and a length of 0.2 put the centre at 0.3.
    const glm::vec3 center = w.connection - glm::vec3(0, length, 0);
    WheelPose pose;
    pose.localPosition = glm::vec3(w.rootToParent * glm::vec4(center, 1.0f));
    pose.steerDegrees = glm::degrees(static_cast<float>(info.m_steering));
    pose.spinDegrees = glm::degrees(static_cast<float>(info.m_rotation));
    return pose;
}

float VehiclePhysics::Compression(std::size_t i) const {
    const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
    if (!info.m_raycastInfo.m_isInContact) return 0.0f;
    const float travel = std::max(1e-3f, info.m_maxSuspensionTravelCm * 0.01f);
    // Rest length reads as 0.5. With rest length and travel both 0.3, a spring pressed to 0.24
    // gives 0.06 / 0.3 + 0.5 = 0.7.
    return std::clamp((restLength - info.m_raycastInfo.m_suspensionLength) / travel + 0.5f, 0.0f,
                      1.0f);
}

void VehiclePhysics::Apply(std::size_t i, const WheelCommand& command, float dt) {
    const int index = static_cast<int>(i);
    btWheelInfo& info = vehicle->getWheelInfo(index);
    info.m_frictionSlip = command.grip;
    info.m_wheelsRadius = command.radius;
    vehicle->setSteeringValue(glm::radians(command.steerDegrees), index);
    // The simulation ignores a wheel's brake while it drives, and takes brakes as impulses.
    vehicle->applyEngineForce(command.brakeForce > 0.0f ? 0.0f : command.driveForce, index);
    // Force times step time: 3000 over 0.02 s is an impulse of 60, so dt must be the length of the
    // physics step.
    vehicle->setBrake(command.brakeForce * dt, index);
}

// The force acts at the suspension mount, off the centre of mass, so it rolls and pitches the car
// as well as lifting it. A wheel in the air has nothing to push against and is skipped.
void VehiclePhysics::PushAt(std::size_t i, float upForce) {
    const btWheelInfo& info = vehicle->getWheelInfo(static_cast<int>(i));
    if (!info.m_raycastInfo.m_isInContact) return;
    const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    body->applyForce(up * upForce,
                     info.m_raycastInfo.m_hardPointWS - body->getCenterOfMassPosition());
}

void VehiclePhysics::ResetSuspension() {
    vehicle->resetSuspension();
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
        btWheelInfo& info = vehicle->getWheelInfo(i);
        // Spin left from before would keep a wheel in the air turning after the car is placed.
        info.m_deltaRotation = 0;
        // 1 is full grip, which Contact reports as a forward slip of 0.
        info.m_skidInfo = 1;
        vehicle->updateWheelTransform(i, false);
        // Look for the ground at once, so a placed car is not taken for one in the air.
        vehicle->rayCast(info);
    }
}

}  // namespace cardrive::platform
