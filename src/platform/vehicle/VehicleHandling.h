#pragma once

#include "platform/data/ValueType.h"

namespace cardrive::platform {

enum class DriveType : int { Rear = 0, All = 1 };

// How one car drives, authored per car template ("_handling"). Forces in newtons, lengths in
// metres, angles in degrees, speeds in km/h.
struct VehicleHandling {
    float mass = 1200.0f;           // kg
    float power = 90.0f;            // kW at the wheels
    float maxDriveForce = 6000.0f;  // what the tyres can push with from rest
    float topSpeed = 180.0f;        // km/h, where drag eats all the power
    int gears = 5;
    DriveType drive = DriveType::Rear;
    float brakeForce = 9000.0f;        // all wheels together
    float handbrakeForce = 4000.0f;    // rear wheels together
    float maxSteerAngle = 35.0f;       // at rest
    float highSpeedSteerAngle = 8.0f;  // at 120 km/h and above
    float frontGrip = 2.2f;            // tyre friction
    float rearGrip = 2.1f;
    float handbrakeGrip = 0.55f;  // rear tyre friction while the handbrake is on
    // A held slide: the rear's friction while sliding on the throttle, the angle the nose holds
    // from the travel with the steering straight, and how briskly the car finds that angle
    // (rad/s; higher is twitchier).
    float driftGrip = 1.1f;
    float driftAngle = 28.0f;
    float driftResponse = 3.5f;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30.0f;  // per kg of car: 4 wheels sag 9.81 / (4 x this) m
    float suspensionDamping = 4.0f;
    float antiRoll = 20000.0f;         // N per unit of compression difference across an axle
    float centerOfMassHeight = 0.45f;  // above the ground

    static void Reflect(StructBuilder<VehicleHandling>& type) {
        type.Field("mass", &VehicleHandling::mass)
            .Field("power", &VehicleHandling::power)
            .Field("maxDriveForce", &VehicleHandling::maxDriveForce)
            .Field("topSpeed", &VehicleHandling::topSpeed)
            .Field("gears", &VehicleHandling::gears)
            .Field("drive", &VehicleHandling::drive)
            .Field("brakeForce", &VehicleHandling::brakeForce)
            .Field("handbrakeForce", &VehicleHandling::handbrakeForce)
            .Field("maxSteerAngle", &VehicleHandling::maxSteerAngle)
            .Field("highSpeedSteerAngle", &VehicleHandling::highSpeedSteerAngle)
            .Field("frontGrip", &VehicleHandling::frontGrip)
            .Field("rearGrip", &VehicleHandling::rearGrip)
            .Field("handbrakeGrip", &VehicleHandling::handbrakeGrip)
            .Field("driftGrip", &VehicleHandling::driftGrip)
            .Field("driftAngle", &VehicleHandling::driftAngle)
            .Field("driftResponse", &VehicleHandling::driftResponse)
            .Field("suspensionRestLength", &VehicleHandling::suspensionRestLength)
            .Field("suspensionStiffness", &VehicleHandling::suspensionStiffness)
            .Field("suspensionDamping", &VehicleHandling::suspensionDamping)
            .Field("antiRoll", &VehicleHandling::antiRoll)
            .Field("centerOfMassHeight", &VehicleHandling::centerOfMassHeight);
    }
};

}  // namespace cardrive::platform
