#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/data/DataRecord.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/vehicle/DriftAssist.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/TypeOfRace.h"
#include "platform/vehicle/VehicleHandling.h"
#include "platform/vehicle/VehiclePart.h"
#include "platform/vehicle/VehicleWheel.h"

namespace cardrive::platform {

class AudioSource;
class ObjectTemplate;
class Rigidbody;
struct VehiclePhysics;

using onTypeChanged = std::function<void(TypeOfRace _type)>;

// The car object of the vehicle package: a chassis body (the Rigidbody on the same object) on
// ray-cast wheels with suspension, tyre grip, speed-sensitive steering on the front wheels,
// drive on the rear or all wheels, brakes, a rear handbrake, a gearbox and engine sounds.
// Each physics step: engine and its sound, the wheels' own steps, gearbox and clutch (while the
// car can be controlled), anti-roll bars, then the ground test and the slip test that classify
// the driving style, then steering, brakes and drive for the simulation's step, with the
// slide assist (DriftAssist) steering the front wheels and steadying the chassis in a slide.
// The engine layer knows nothing of the game's records, so the shop record and the tune handler
// are kept as their engine bases and the game casts them to its own types (garage/CarAccess.h).
class VehicleController : public VehiclePart {
  public:
    static void Reflect(TypeBuilder<VehicleController>& type);
    VehicleController();
    ~VehicleController() override;

    // The car's shop record as authored ("asset:key").
    const std::shared_ptr<const DataRecord>& data() const { return _data; }
    void SetData(std::shared_ptr<const DataRecord> data) { _data = std::move(data); }
    // The car's tune handler, a component on the car.
    Component* handler() const { return _handler.Get(); }
    void SetHandler(Component* handler) { _handler = Ref<Component>(handler); }

    // Wheels in the package's order: front left, front right, rear left, rear right.
    const std::vector<Ref<VehicleWheel>>& wheels() const { return _wheels; }
    void SetWheels(std::vector<Ref<VehicleWheel>> wheels) { _wheels = std::move(wheels); }

    const VehicleHandling& handling() const { return _handling; }

    // Off: no drive force and no engine sound.
    bool IsEngineOn() const { return _engineOn; }
    void StartEngine() { _engineOn = true; }
    void StopEngine() { _engineOn = false; }

    // A car that cannot be controlled ignores the player and changes no gear.
    bool IsControllable() const { return _controllable; }
    void SetControllable(bool controllable) {
        _controllable = controllable;
        UpdateListening();
    }
    // Driven from outside: the car follows SetOutsideInputs instead of the player.
    bool IsDrivenFromOutside() const { return _drivenFromOutside; }
    void SetDrivenFromOutside(bool outside) {
        _drivenFromOutside = outside;
        UpdateListening();
    }
    void SetOutsideInputs(const VehicleInputs& inputs) { _outsideInputs = inputs; }
    // Held still: the chassis does not move (a car on show).
    bool IsHeldStill() const { return _heldStill; }
    void SetHeldStill(bool still);

    // Speed over the ground in km/h, and along the car (negative backwards).
    float SpeedKmh() const;
    float ForwardSpeedKmh() const;
    int gear() const { return _drivetrain.gear(); }
    float rpm() const { return _drivetrain.rpm(); }
    // What the car was asked to do in its last step.
    const VehicleInputs& inputs() const { return _inputs; }

    // Places the car with a forward speed, suspension at rest, as a new start.
    void Teleport(const glm::vec3& position, const glm::quat& rotation, float kmh);

    // --- driving style
    TypeOfRace _raceType = TypeOfRace::Drive;
    std::uint64_t SubscribeOnTypeChanged(const EngineObject* owner, onTypeChanged callback);
    void UnsubscribeOnTypeChanged(std::uint64_t token);
    bool IsGrounded() const { return _isGrounded; }
    bool IsDrifting() const { return _isDrifting; }
    float DriftAngle() const { return _driftAngle; }

    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void EngineStep(float dt);
    void WheelsStep();
    void AntiRollStep();
    void GroundTest();
    void SlipTest();
    void DriveStep(float dt);
    void RaiseTypeChanged(TypeOfRace type);
    VehicleInputs ReadInputs() const;
    // Counts the car in or out of the player's controls as its state now says.
    void UpdateListening();
    Rigidbody* Chassis() const;
    bool EnsurePhysics();

    std::shared_ptr<const DataRecord> _data;
    Ref<Component> _handler;
    std::vector<Ref<VehicleWheel>> _wheels;
    VehicleHandling _handling;
    bool _engineOn = true;
    bool _controllable = true;
    bool _drivenFromOutside = false;
    bool _heldStill = false;
    bool _enabled = false;    // between OnEnable and OnDisable
    bool _listening = false;  // counted in the world's PlayerInput
    VehicleInputs _outsideInputs;
    VehicleInputs _inputs;
    float _steer = 0.0f;  // eased towards the asked steer
    float _driveForce = 0.0f;
    bool _brakeHeldFromMotion = false;
    Drivetrain _drivetrain;
    DriftAssist _drift;

    Event<TypeOfRace> OnTypeChanged;
    bool _isGrounded = true;
    bool _isDrifting = false;
    float _driftAngle = 0.0f;

    Ref<AudioSource> _engineSound;
    Ref<AudioSource> _windSound;
    Ref<AudioSource> _brakeSound;
    Ref<AudioSource> _crashSound;
    std::unique_ptr<VehiclePhysics> _physics;
};

// Replaces every wheel model of the car by a fresh copy of wheelTemplate, placed where the old
// model was. With fitColliderRadius false the wheels keep their radius; with true each radius
// becomes half the new model's height (the wheel primitives are unit cylinders), and the
// simulated wheels roll on it from the next step. The old models go at the end of the frame.
void ChangeWheels(VehicleController& car, const ObjectTemplate& wheelTemplate,
                  bool fitColliderRadius);

}  // namespace cardrive::platform
