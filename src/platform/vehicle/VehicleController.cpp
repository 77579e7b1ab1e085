/*
 * Runs a car through each physics step: it takes the inputs, gets a drive force from the
 * drivetrain, passes wheel contacts on, tells driving from drifting and jumping, and last gives
 * every simulated wheel its steering, grip, drive and brake. Later stages use what earlier ones
 * stored in the same step, such as the inputs, gear and drive force, so their order matters. The
 * simulated chassis in _physics is made on demand and dropped when the component is disabled or
 * its body changes. A free function at the end swaps the wheel models.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/internal/VehiclePhysics.h"

namespace cardrive::platform {

namespace {

// Sideways slip of the rear right wheel, in either direction, beyond which the car counts as
// drifting.
constexpr float kDriftSlip = 0.25f;
constexpr float kDriftAngleFactor = 0.75f;
constexpr float kDriftAngleMinKmh = 10.0f;
constexpr float kSteerRate = 4.0f;  // full lock per 0.25 s
constexpr float kHighSpeedSteerKmh = 120.0f;
// The front wheels may turn this far in a slide, unless the car's own lock is wider still.
constexpr float kSlideLock = 50.0f;           // degrees
constexpr float kRollingResistance = 120.0f;  // N, the whole car
constexpr float kParkKmh = 1.0f;              // below this, no pedal holds the car still
constexpr std::size_t kRearWheel = 2;         // wheels from this index on are at the rear
constexpr std::size_t kRearRight = 3;

float KmhOf(float metresPerSecond) {
    return metresPerSecond * 3.6f;
}

}  // namespace

void VehicleController::Reflect(TypeBuilder<VehicleController>& type) {
    type.Field("_data", &VehicleController::_data)
        .Field("_handler", &VehicleController::_handler)
        .Field("_wheels", &VehicleController::_wheels)
        .Field("_handling", &VehicleController::_handling)
        .Field("_raceType", &VehicleController::_raceType)
        .Operation("StartEngine", &VehicleController::StartEngine)
        .Operation("StopEngine", &VehicleController::StopEngine)
        .Operation("SetControllable", &VehicleController::SetControllable)
        .Operation("SetHeldStill", &VehicleController::SetHeldStill);
}

// Defined here, where the internal header makes VehiclePhysics a complete type that _physics can
// destroy.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

std::uint64_t VehicleController::SubscribeOnTypeChanged(const EngineObject* owner,
                                                        onTypeChanged callback) {
    return OnTypeChanged.Subscribe(owner, std::move(callback));
}

void VehicleController::UnsubscribeOnTypeChanged(std::uint64_t token) {
    OnTypeChanged.Unsubscribe(token);
}

// Stores the type before telling subscribers, so _raceType already holds the new value while they
// run. It announces even an unchanged type; the callers check for a change first.
void VehicleController::RaiseTypeChanged(TypeOfRace type) {
    _raceType = type;
    OnTypeChanged.Invoke(type);
}

Rigidbody* VehicleController::Chassis() const {
    return gameObject().GetComponent<Rigidbody>();
}

void VehicleController::Start() {
    _drivetrain.Configure(_handling);
    if (Rigidbody* body = Chassis()) {
        body->SetMass(_handling.mass);
        body->SetCenterOfMass({0.0f, _handling.centerOfMassHeight, 0.0f});
        // Repeats what SetHeldStill does, in case the car was held before there was a body to make
        // kinematic.
        if (_heldStill) body->SetKinematic(true);
    }
    _engineSound = Ref<AudioSource>(CreateAudioSource("generated:engine", 0.6f, true));
    _windSound = Ref<AudioSource>(CreateAudioSource("generated:skid", 0.0f, true));
    _brakeSound = Ref<AudioSource>(CreateAudioSource("generated:skid", 0.0f, true));
    _crashSound = Ref<AudioSource>(CreateAudioSource("tone:70:0.3", 0.8f, false));
    // Wind and brakes share one generated sound; the pitch sets them apart, low for wind and high
    // for brakes. Both start silent and DriveStep raises their volume.
    if (AudioSource* wind = _windSound.Get()) wind->SetPitch(0.35f);
    if (AudioSource* brake = _brakeSound.Get()) brake->SetPitch(1.4f);
}

void VehicleController::OnEnable() {
    _enabled = true;
    UpdateListening();
}

void VehicleController::OnDisable() {
    _enabled = false;
    UpdateListening();
    // The next FixedUpdate of a car that is not held builds it again through EnsurePhysics.
    _physics.reset();
}

// A kinematic body is not moved by forces, and FixedUpdate also blanks the inputs and skips the
// wheel and drive steps while the car is held.
void VehicleController::SetHeldStill(bool still) {
    _heldStill = still;
    if (Rigidbody* body = Chassis()) body->SetKinematic(still);
    UpdateListening();
}

// Keeps this car counted at most once among those listening to the player: _listening remembers
// whether it was added, so adds and removes stay paired. Call it after changing any of the four
// flags it reads.
void VehicleController::UpdateListening() {
    const bool listens = _enabled && _controllable && !_heldStill && !_drivenFromOutside;
    if (listens == _listening) return;
    PlayerInput* input = PlayerInput::Of(world());
    // _listening is left as it was, so a later call tries again.
    if (!input) return;
    if (listens) {
        input->AddListeningCar();
    } else {
        input->RemoveListeningCar();
    }
    _listening = listens;
}

bool VehicleController::EnsurePhysics() {
    Rigidbody* chassis = Chassis();
    PhysicsWorld* world = PhysicsWorld::Of(this->world());
    btRigidBody* body = chassis && world ? physics::BulletBody(*chassis) : nullptr;
    if (!body) {
        _physics.reset();
        return false;
    }
    // The chassis is rebuilt when its object comes back or its body is remade.
    if (!_physics || _physics->body != body) {
        // The old chassis goes before Create runs, so two never exist for this car at once.
        _physics.reset();
        _physics = VehiclePhysics::Create(*this, *chassis, *body, *world);
    }
    return true;
}

// Signed, negative when rolling backwards. Without a simulated chassis it falls back to the body's
// velocity along the nose.
float VehicleController::ForwardSpeedKmh() const {
    if (_physics) return KmhOf(_physics->ForwardSpeed());
    if (Rigidbody* body = Chassis())
        return KmhOf(glm::dot(body->velocity(), transform().Forward()));
    return 0.0f;
}

float VehicleController::SpeedKmh() const {
    Rigidbody* body = Chassis();
    if (!body) return 0.0f;
    // Along the car's floor: the springs' push against gravity within a step is not speed.
    const glm::vec3 v = body->velocity();
    const glm::vec3 up = transform().Up();
    // Sideways motion counts and the result is never negative: on level ground a velocity of (0,
    // 3, 4) gives 4 m/s, or 14.4 km/h.
    return KmhOf(glm::length(v - up * glm::dot(v, up)));
}

// An outside driver comes first, even on a car the player may not control. With nobody driving,
// the inputs are at rest.
VehicleInputs VehicleController::ReadInputs() const {
    if (_drivenFromOutside) return _outsideInputs;
    if (!_controllable) return {};
    if (PlayerInput* input = PlayerInput::Of(world())) return input->car();
    return {};
}

void VehicleController::FixedUpdate() {
    const float dt = world().time().fixedDeltaTime;
    // A held car skips EnsurePhysics altogether, but its engine still steps, so it goes on
    // sounding.
    const bool simulated = !_heldStill && EnsurePhysics();
    _inputs = _heldStill ? VehicleInputs{} : ReadInputs();
    EngineStep(dt);
    if (simulated) WheelsStep();
    if (simulated) AntiRollStep();
    // These two tests run without a simulation too, on whatever the wheels last held. The ground
    // test comes first, so a car landing sideways passes from jump to drive to drift within one
    // step.
    GroundTest();
    SlipTest();
    if (simulated) DriveStep(dt);
}

void VehicleController::EngineStep(float dt) {
    // Forwards on the throttle; the brake pedal reverses once the car stands, but only when
    // pressed afresh: braking to a stop and holding the pedal keeps the car where it stopped.
    const float forwardSpeed = ForwardSpeedKmh() / 3.6f;
    const bool reversing = _drivetrain.gear() < 0;
    if (_inputs.brake <= 0.0f) _brakeHeldFromMotion = false;
    // Braking from 10 m/s sets the flag, and it stays set below 0.5 m/s, so the held pedal asks
    // for no reverse. Letting go clears it, and the next press at a standstill reaches the
    // drivetrain as backward.
    if (_inputs.brake > 0.0f && forwardSpeed > 0.5f && !reversing) _brakeHeldFromMotion = true;
    const float forward = _inputs.throttle;
    const float backward =
        reversing || (forwardSpeed < 0.5f && !_brakeHeldFromMotion) ? _inputs.brake : 0.0f;
    // A car driven by neither the player nor an outside driver holds its gear.
    _driveForce = _drivetrain.Step(forwardSpeed, forward, backward, _engineOn,
                                   _controllable || _drivenFromOutside, dt);
    if (AudioSource* engine = _engineSound.Get()) {
        if (_engineOn) {
            // Idle at 900 rpm plays at a pitch of about 0.71, full revolutions at 2.0.
            engine->SetPitch(0.5f + _drivetrain.rpm() / Drivetrain::kMaxRpm * 1.5f);
            if (!engine->isPlaying()) engine->Play();
        } else if (engine->isPlaying()) {
            engine->Stop();
        }
    }
}

void VehicleController::WheelsStep() {
    // The wheel list and the simulated wheels can differ in number, so only indices valid in both
    // are used.
    const std::size_t count = std::min(_wheels.size(), _physics->WheelCount());
    for (std::size_t i = 0; i < count; ++i) {
        if (VehicleWheel* wheel = _wheels[i].Get())
            wheel->PhysicsStep(_physics->Contact(i), _physics->Pose(i));
    }
}

void VehicleController::AntiRollStep() {
    // The pairs below are wheels 0 and 1, then 2 and 3, so all four must exist.
    if (_physics->WheelCount() < 4) return;
    for (std::size_t left : {std::size_t{0}, std::size_t{2}}) {
        // The bar lifts the side that is pressed in and pulls down the other, against the roll.
        const float difference = _physics->Compression(left) - _physics->Compression(left + 1);
        // The two forces cancel, so the bar resists roll without lifting the car. Compressions of
        // 0.10 and 0.04 with antiRoll at 5000 push +300 on the left and -300 on the right.
        const float force = difference * _handling.antiRoll;
        _physics->PushAt(left, force);
        _physics->PushAt(left + 1, -force);
    }
}

void VehicleController::GroundTest() {
    // A car with no wheels listed counts as grounded, so it never enters a jump. Otherwise one
    // wheel touching is enough.
    bool grounded = _wheels.empty();
    for (const Ref<VehicleWheel>& wheel : _wheels) {
        if (wheel && wheel->IsGrounded()) {
            grounded = true;
            break;
        }
    }
    _isGrounded = grounded;
    if (grounded && _raceType == TypeOfRace::Jump) {
        RaiseTypeChanged(TypeOfRace::Drive);
    } else if (!grounded && _raceType != TypeOfRace::Jump) {
        RaiseTypeChanged(TypeOfRace::Jump);
    }
}

void VehicleController::SlipTest() {
    // A car without a rear right wheel has nothing to slide on.
    const VehicleWheel* rearRight =
        _wheels.size() > kRearRight ? _wheels[kRearRight].Get() : nullptr;
    const float slip = rearRight ? rearRight->groundHit().sidewaysSlip : 0.0f;
    if (std::abs(slip) > kDriftSlip) {
        _isDrifting = true;
        if (_raceType != TypeOfRace::Drift) RaiseTypeChanged(TypeOfRace::Drift);
    } else {
        _isDrifting = false;
        // Only a drift ends here; a jump is left for GroundTest to end.
        if (_raceType == TypeOfRace::Drift) RaiseTypeChanged(TypeOfRace::Drive);
    }
    // Keeps the sign of the slip: 0.4 gives 0.3. At 10 km/h or less it is zero, whatever the wheel
    // reports.
    _driftAngle = SpeedKmh() > kDriftAngleMinKmh ? slip * kDriftAngleFactor : 0.0f;
}

// Needs a live _physics, so FixedUpdate calls it only after EnsurePhysics has succeeded.
void VehicleController::DriveStep(float dt) {
    const float speedKmh = SpeedKmh();
    const float forwardKmh = ForwardSpeedKmh();
    // Steering eases towards the asked lock, which narrows with speed.
    const float reach = std::clamp(speedKmh / kHighSpeedSteerKmh, 0.0f, 1.0f);
    // With 35 degrees at rest and 10 at high speed, 60 km/h is halfway and allows 22.5. From 120
    // km/h on it narrows no further.
    const float lock =
        _handling.maxSteerAngle + (_handling.highSpeedSteerAngle - _handling.maxSteerAngle) * reach;
    const float asked = std::clamp(_inputs.steer, -1.0f, 1.0f);
    // At a step of 0.02 s the steering moves at most 0.08, so full lock from straight takes 13
    // steps.
    _steer += std::clamp(asked - _steer, -kSteerRate * dt, kSteerRate * dt);

    // The pedal against the direction of travel brakes.
    float brake = 0.0f;
    if (_drivetrain.gear() > 0 && forwardKmh > kParkKmh) brake = _inputs.brake;
    if (_drivetrain.gear() < 0 && forwardKmh < -kParkKmh) brake = std::max(brake, _inputs.throttle);
    // Throttle in reverse shifts to first while the car still rolls backwards. Until it has nearly
    // stopped, the pedal also brakes the wheels that get no drive force.
    if (_drivetrain.gear() > 0 && forwardKmh < -kParkKmh) brake = std::max(brake, _inputs.throttle);
    // The drive force is zero during a shift as well, so the throttle is checked too; otherwise a
    // slow car changing gear would be parked.
    const bool noPedal = _driveForce == 0.0f && _inputs.throttle == 0.0f;
    // A slow car with no pedal pressed comes to rest and stays there.
    const bool parking = noPedal && std::abs(forwardKmh) < kParkKmh * 3.0f;

    const std::size_t count = _physics->WheelCount();
    DriftAssist::Motion motion;
    motion.forwardSpeed = _physics->ForwardSpeed();
    motion.sidewaysSpeed = _physics->SidewaysSpeed();
    motion.rearSidewaysSpeed = motion.sidewaysSpeed + _physics->YawRate() * _physics->RearReach();
    for (std::size_t i = kRearWheel; i < std::min(count, _wheels.size()); ++i)
        motion.rearGrounded = motion.rearGrounded || (_wheels[i] && _wheels[i]->IsGrounded());
    VehicleInputs eased = _inputs;
    // The assist sees the eased steering, not the raw key. From straight, a handbrake turn
    // therefore needs 0.125 s of full steering to pass the assist's threshold of 0.5.
    eased.steer = _steer;
    const DriftAssist::Help help =
        _drift.Step(motion, eased, _handling, _physics->YawRate(), _physics->FrontReach(), dt);
    // In a slide the front wheels are the assist's: the player's steering picks the angle, and
    // a lock of its own on top would throw the nose straight at once.
    const bool sliding = _drift.IsSliding();
    const float steerDegrees = sliding ? glm::degrees(help.followSteer) : _steer * lock;
    // The wheels turn further against a slide than the lock a driver steers with, as on a car
    // set up for sliding; short of that the front would drag the nose round at wide angles.
    const float steerLimit =
        sliding ? std::max(_handling.maxSteerAngle, kSlideLock) : _handling.maxSteerAngle;

    const bool allDriven = _handling.drive == DriveType::All;
    // Unless all wheels are driven, the first two are left out: four wheels share the force
    // between 2, three give it to 1, and a car with two drives both.
    const std::size_t driven =
        allDriven ? count : std::max<std::size_t>(1, count > 2 ? count - 2 : count);
    for (std::size_t i = 0; i < count; ++i) {
        const bool rear = i >= kRearWheel;
        VehicleWheel* wheel = i < _wheels.size() ? _wheels[i].Get() : nullptr;
        VehiclePhysics::WheelCommand c;
        c.radius = wheel ? wheel->radius() : 0.35f;
        c.steerDegrees = rear ? 0.0f : std::clamp(steerDegrees, -steerLimit, steerLimit);
        c.grip = rear ? help.rearGrip : _handling.frontGrip;
        if (allDriven || rear || count <= 2)
            c.driveForce = _driveForce / static_cast<float>(driven);
        // Half brake with a brakeForce of 8000 on four wheels gives 1000 N each, plus 30 N of
        // rolling resistance.
        c.brakeForce = brake * _handling.brakeForce / static_cast<float>(count) +
                       kRollingResistance / static_cast<float>(count);
        if (parking)
            c.brakeForce = std::max(c.brakeForce, _handling.brakeForce / static_cast<float>(count));
        if (rear && _inputs.handbrake > 0.0f) {
            c.brakeForce += _inputs.handbrake * _handling.handbrakeForce * 0.5f;
            // Blends from the assist's grip to the handbrake's as the lever is pulled; half a pull
            // lands midway.
            c.grip = help.rearGrip + (_handling.handbrakeGrip - help.rearGrip) * _inputs.handbrake;
            // Must come before the check below: a wheel that still had drive force would lose its
            // handbrake there.
            c.driveForce = 0.0f;
        }
        // Drive wins over braking on the same wheel, rolling resistance included. Wheels without
        // drive keep their brakes.
        if (c.driveForce != 0.0f) c.brakeForce = 0.0f;
        _physics->Apply(i, c, dt);
    }

    _physics->Turn(help.yawAcceleration);

    // Air drag grows with the square of speed, so the power runs out at the top speed.
    Rigidbody* body = Chassis();
    // The body is there, since EnsurePhysics found it earlier in this step.
    const glm::vec3 velocity = body->velocity();
    const float topSpeed = std::max(_handling.topSpeed / 3.6f, 1.0f);
    const float dragFactor = _handling.power * 1000.0f / (topSpeed * topSpeed * topSpeed);
    // At top speed the drag equals the engine's push. For 100 kW and 50 m/s the factor is 0.8, and
    // 0.8 * 50 * 50 = 2000 N, the same as 100000 / 50.
    body->AddForce(-velocity * glm::length(velocity) * dragFactor);
    const float travel = glm::length(velocity);
    if (help.push > 0.0f && travel > 0.0f)
        body->AddForce(velocity / travel * help.push, ForceMode::Acceleration);

    if (AudioSource* wind = _windSound.Get()) {
        // Silent up to 40 km/h, 0.5 at 120 and held at 0.6 from 136.
        wind->SetVolume(std::clamp((speedKmh - 40.0f) / 160.0f, 0.0f, 0.6f));
        if (wind->volume() > 0.0f && !wind->isPlaying()) wind->Play();
    }
    if (AudioSource* brakeSound = _brakeSound.Get()) {
        // Follows the pedal brake alone: neither the handbrake nor parking makes this sound.
        const bool squeal = brake > 0.5f && speedKmh > 15.0f;
        brakeSound->SetVolume(squeal ? 0.4f : 0.0f);
        if (squeal && !brakeSound->isPlaying()) brakeSound->Play();
        if (!squeal && brakeSound->isPlaying()) brakeSound->Stop();
    }
}

void VehicleController::Teleport(const glm::vec3& position, const glm::quat& rotation, float kmh) {
    Rigidbody* body = Chassis();
    if (!body) {
        transform().SetPositionAndRotation(position, rotation);
        return;
    }
    body->MovePose(position, rotation);
    // The speed points along the new heading, so 36 km/h leaves the car moving at 10 m/s straight
    // ahead.
    body->SetVelocity(rotation * glm::vec3(0, 0, kmh / 3.6f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    _steer = 0.0f;
    // Without this the assist would compare the new slide angle with the one from before the move
    // and take the jump for a fast swing.
    _drift.Reset();
    if (EnsurePhysics()) {
        _physics->ResetSuspension();
        // Hands the wheels their new contacts and poses now, rather than leaving the old ones
        // until the next physics step.
        for (std::size_t i = 0; i < std::min(_wheels.size(), _physics->WheelCount()); ++i) {
            if (VehicleWheel* wheel = _wheels[i].Get())
                wheel->PhysicsStep(_physics->Contact(i), _physics->Pose(i));
        }
    }
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    AudioSource* crash = _crashSound.Get();
    if (!crash) return;
    const float impact = glm::length(collision.relativeVelocity);
    if (impact < 2.0f) return;
    // Knocks under 2 m/s make no sound. From there a light one plays at 0.2 at least, 7.5 m/s at
    // 0.5, and 15 m/s or more at full volume.
    crash->SetVolume(std::clamp(impact / 15.0f, 0.2f, 1.0f));
    crash->Play();
}

// Each new model takes over the local position and rotation of the one it replaces, or sits at the
// wheel's origin if there was none.
void ChangeWheels(VehicleController& car, const ObjectTemplate& wheelTemplate,
                  bool fitColliderRadius) {
    World& world = car.world();
    for (const Ref<VehicleWheel>& wheelRef : car.wheels()) {
        VehicleWheel* wheel = wheelRef.Get();
        if (!wheel) continue;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        if (GameObject* old = wheel->model()) {
            position = old->transform().LocalPosition();
            rotation = old->transform().LocalRotation();
            // The old model leaves at once from the wheel's point of view; the object itself
            // goes at the end of the frame like every destroy.
            old->SetActive(false);
            world.Destroy(old);
        }
        GameObject* model =
            Instantiate(world, wheelTemplate, &wheel->transform(), position, rotation);
        if (!model) {
            Log::Error("wheel template '" + wheelTemplate.Key() +
                       "' could not be instantiated on '" + car.gameObject().name() + "'");
            // The old model is already on its way out, so the wheel must not keep pointing at it.
            wheel->SetModel(nullptr);
            continue;
        }
        // A tag set by the template is kept; only an untagged model takes the car's.
        if (model->tag() == "Untagged") model->SetTag(car.gameObject().tag());
        wheel->SetModel(model);
        // Reads the model's vertical scale as the wheel's diameter: 0.7 gives a radius of 0.35.
        if (fitColliderRadius) wheel->SetRadius(model->transform().LocalScale().y * 0.5f);
    }
}

}  // namespace cardrive::platform
