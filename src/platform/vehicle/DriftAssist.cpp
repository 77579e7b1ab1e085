#include "platform/vehicle/DriftAssist.h"

#include <algorithm>
#include <cmath>

#include "platform/input/PlayerInput.h"

namespace cardrive::platform {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;
// A slide starts when the nose has turned this far from the travel at a useful speed, and is
// over once the car runs straight again or has slowed to a crawl.
constexpr float kStartKmh = 30.0f;
constexpr float kEndKmh = 12.0f;
constexpr float kStartAngle = 9.0f * kDegree;
constexpr float kStraightAngle = 3.0f * kDegree;
constexpr float kStraightRate = 0.35f;  // rad/s
constexpr float kMinSpeed = 2.0f;       // m/s: below this the angle of travel means nothing
// Steering into the slide opens it this far beyond the car's own angle, steering against it
// closes it this far, but never below the angle where the rear would stop sliding: a held
// slide stays a slide whichever way the player steers.
constexpr float kIntoAngle = 15.0f * kDegree;
constexpr float kCounterAngle = 12.0f * kDegree;
constexpr float kMinHeldAngle = 17.0f * kDegree;
constexpr float kMaxHeldAngle = 42.0f * kDegree;  // wider, the slide eats the speed
constexpr float kHeldThrottle = 0.15f;
constexpr float kFlickSteer = 0.5f;
constexpr float kDabBrake = 0.5f;
constexpr float kDabSteer = 0.8f;
constexpr float kDabKmh = 40.0f;
constexpr float kMaxSwing = 1.5f;  // rad/s the nose swings at most against the travel
constexpr float kShortfallNear = 6.0f * kDegree;
constexpr float kHeldStraightSeconds = 0.3f;
constexpr float kMaxShortfall = 0.06f;  // rad·s: worth 5° of angle at most
constexpr float kDamping = 0.9f;        // of the critical, so the angle settles without swinging
constexpr float kMaxYawAcceleration = 6.0f;  // rad/s², a hand on the car, not a new physics
// Outside a slide the car is only steadied once its nose starts to wander from the travel.
constexpr float kSteadyFrom = 1.5f * kDegree;
constexpr float kSteadyDamping = 3.0f;  // 1/s at the angle where a slide would start
constexpr float kPush = 2.5f;           // m/s² of full throttle that keeps a slide's speed
constexpr float kSettleSeconds = 1.5f;
constexpr float kSettleDamping = 4.0f;  // 1/s
constexpr float kStraightSteer = 0.2f;  // below this the wheel counts as straight

float Sign(float value) {
    return value < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

void DriftAssist::Reset() {
    _sliding = false;
    _haveAngle = false;
    _angle = 0.0f;
    _rearAngle = 0.0f;
    _settling = 0.0f;
}

DriftAssist::Help DriftAssist::Step(const Motion& motion, const VehicleInputs& inputs,
                                    const VehicleHandling& handling, float yawRate, float front,
                                    float dt) {
    Help help;
    help.rearGrip = handling.rearGrip;
    const float speed = std::hypot(motion.forwardSpeed, motion.sidewaysSpeed);
    // In the air, reversing or nearly standing the car is left to itself.
    if (!motion.rearGrounded || speed < kMinSpeed || motion.forwardSpeed <= 0.0f || dt <= 0.0f) {
        Reset();
        return help;
    }
    const float angle = std::atan2(-motion.sidewaysSpeed, motion.forwardSpeed);
    const float rate = _haveAngle ? (angle - _angle) / dt : 0.0f;
    // Whether the rear has let go is read at the rear axle: at a town corner's full lock the
    // middle of the car moves across its nose with every tyre gripping, and taking that for a
    // slide turned the car against the wheel.
    const float rearAngle = std::atan2(-motion.rearSidewaysSpeed, motion.forwardSpeed);
    const float rearRate = _haveAngle ? (rearAngle - _rearAngle) / dt : 0.0f;
    _angle = angle;
    _rearAngle = rearAngle;
    _haveAngle = true;

    const float kmh = speed * 3.6f;
    const bool handbrake = inputs.handbrake > 0.0f;
    // A pull on the handbrake with the wheel turned, or a firm dab of the brake in a hard turn
    // at speed, asks for a slide that way at once, so even a heavy car that would rather push on
    // wide comes round. Steering alone never does: a keyboard's full lock in a fast corner
    // must stay a corner.
    const bool dab = inputs.brake > kDabBrake && std::abs(inputs.steer) > kDabSteer &&
                     kmh > kDabKmh && !handbrake;
    const bool asking = handbrake || dab;
    const bool flick = (handbrake && std::abs(inputs.steer) > kFlickSteer) || dab;
    if (!_sliding && kmh > kStartKmh && (std::abs(rearAngle) > kStartAngle || flick)) {
        _sliding = true;
        _entrySpeed = speed;
        _shortfall = 0.0f;
        _straightFor = 0.0f;
        _side = std::abs(rearAngle) > kStartAngle ? Sign(rearAngle) : Sign(inputs.steer);
    }
    // On the throttle a swing through straight (steering from one angle to another) is not the
    // end of the slide: only running straight for a moment is.
    const bool held = inputs.throttle > kHeldThrottle && inputs.brake <= 0.0f;
    _straightFor = std::abs(angle) < kStraightAngle ? _straightFor + dt : 0.0f;
    const bool straight = std::abs(angle) < kStraightAngle && std::abs(rate) < kStraightRate &&
                          (!held || _straightFor >= kHeldStraightSeconds);
    if (_sliding && (kmh < kEndKmh || (!asking && straight))) {
        _sliding = false;
        _settling = kSettleSeconds;
    }

    if (!_sliding) {
        // Yaw damping that grows as the nose wanders, so a car let go of straightens calmly.
        const float wander = std::clamp(
            (std::abs(rearAngle) - kSteadyFrom) / (kStartAngle - kSteadyFrom), 0.0f, 1.0f);
        if (kmh > kEndKmh) help.yawAcceleration = -rearRate * kSteadyDamping * wander;
        // Just out of a slide with the wheel straight, the car is stopped from turning on by
        // itself: without this, hard braking would swing it round into a second slide.
        _settling = std::abs(inputs.steer) < kStraightSteer && !asking ? _settling - dt : 0.0f;
        if (_settling > 0.0f && kmh > kEndKmh)
            help.yawAcceleration +=
                std::clamp(-yawRate * kSettleDamping, -kMaxYawAcceleration, kMaxYawAcceleration);
        return help;
    }

    if (std::abs(angle) > kStartAngle) _side = Sign(angle);
    const float base = handling.driftAngle * kDegree;
    float target = 0.0f;
    if (held || asking) {
        const float into = std::clamp(inputs.steer * _side, -1.0f, 1.0f);
        const float closed = std::max(base - kCounterAngle, std::min(base, kMinHeldAngle));
        const float open = std::max(base, std::min(base + kIntoAngle, kMaxHeldAngle));
        target =
            _side * (into > 0.0f ? base + into * (open - base) : base + into * (base - closed));
    }
    const float response = std::max(handling.driftResponse, 0.1f);
    help.yawAcceleration =
        std::clamp(response * response * (target - angle) - 2.0f * kDamping * response * rate,
                   -kMaxYawAcceleration, kMaxYawAcceleration);

    // On the throttle the rear stays loose; off it, grip comes back as the angle closes, so the
    // tyres never bite hard while the car is still across its travel.
    if (held) {
        help.rearGrip = handling.driftGrip;
        if (speed < _entrySpeed) help.push = kPush * inputs.throttle;
    } else {
        const float closed =
            std::clamp(1.0f - std::abs(angle) / std::max(base, kStartAngle), 0.0f, 1.0f);
        help.rearGrip =
            handling.driftGrip + (handling.rearGrip - handling.driftGrip) * closed * closed;
    }

    // The front wheels point where the front of the car should go for the nose to swing
    // towards the wanted angle: the road holds the front where its wheels point, so this is
    // what turns the car. Held, the nose turns with the travel round the corner; let go, it
    // only lines up with it, so the front wheels do not keep the car turning by themselves.
    const float travelRate = held || asking ? yawRate - rate : 0.0f;
    // What the tyres take off the wanted swing in a long slide is made up over time, so a held
    // slide settles at the angle asked for, not short of it.
    // Only near the angle: on the way from one angle to another it would overshoot.
    if (std::abs(target - angle) < kShortfallNear)
        _shortfall = std::clamp(_shortfall + (target - angle) * dt, -kMaxShortfall, kMaxShortfall);
    const float swing =
        std::clamp(response * (target - angle + response * _shortfall), -kMaxSwing, kMaxSwing);
    const float wantedYawRate = travelRate + swing;
    help.followSteer =
        std::atan2(motion.sidewaysSpeed + wantedYawRate * front, motion.forwardSpeed);
    return help;
}

}  // namespace cardrive::platform
