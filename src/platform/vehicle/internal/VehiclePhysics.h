#pragma once

// The simulated side of a car: Bullet's ray-cast vehicle on the chassis body. Only for the
// vehicle package's .cpp files.

#include <memory>
#include <vector>

#include "platform/physics/internal/BulletAccess.h"
#include "platform/vehicle/VehicleHandling.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cardrive::platform {

class PhysicsWorld;
class Rigidbody;
class VehicleController;

struct VehiclePhysics {
    // What the car asks of its wheels for one step.
    struct WheelCommand {
        float driveForce = 0.0f;  // along the car
        float brakeForce = 0.0f;
        float steerDegrees = 0.0f;
        float grip = 1.0f;
        float radius = 0.35f;
    };

    static std::unique_ptr<VehiclePhysics> Create(VehicleController& car, Rigidbody& chassis,
                                                  btRigidBody& body, PhysicsWorld& world);
    ~VehiclePhysics();

    std::size_t WheelCount() const { return wheels.size(); }
    WheelContact Contact(std::size_t wheel) const;
    WheelPose Pose(std::size_t wheel) const;
    // 0 at full extension, 1 at full compression.
    float Compression(std::size_t wheel) const;
    void Apply(std::size_t wheel, const WheelCommand& command, float dt);
    void PushAt(std::size_t wheel, float upForce);
    float ForwardSpeed() const;   // m/s along the car
    float SidewaysSpeed() const;  // m/s across the car, + to its right
    float YawRate() const;        // rad/s about the car's up, + turning right
    // How far ahead of the centre of mass the front wheels are fixed (m).
    float FrontReach() const;
    // And where the rear wheels are fixed: negative, behind the centre of mass (m).
    float RearReach() const;
    // Turns the chassis about its up axis with an angular acceleration (rad/s², + right),
    // whatever its inertia.
    void Turn(float yawAcceleration);
    void ResetSuspension();

    btRigidBody* body = nullptr;
    btDiscreteDynamicsWorld* dynamics = nullptr;
    std::unique_ptr<btVehicleRaycaster> raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
    struct Wheel {
        Transform* parent = nullptr;   // the wheel object's parent, for its model pose
        glm::mat4 rootToParent{1.0f};  // car root space to that parent's space
        glm::vec3 connection{0.0f};    // in car root space
    };
    std::vector<Wheel> wheels;
    glm::vec3 centerOfMass{0.0f};  // in car root space
    float restLength = 0.3f;
};

}  // namespace cardrive::platform
