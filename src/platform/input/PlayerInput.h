#pragma once

#include <optional>

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {

class World;

// What the player asks of the car: pedals and handbrake 0..1, steer -1 (left) .. 1 (right).
struct VehicleInputs {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    friend bool operator==(const VehicleInputs&, const VehicleInputs&) = default;
};

// The player's car controls and camera look axis, filled in the Input phase from every device
// the window has (keyboard, gamepad, on-screen controls): each device reports its own values
// and the strongest wins. Automation may hold values of its own over them until it releases.
class PlayerInput : public FrameSystem {
  public:
    // The world's input, or null when the world has none.
    static PlayerInput* Of(World& world);

    // What the car should do now.
    const VehicleInputs& car() const { return _held ? *_held : _devices; }
    // -1 .. 1: looking left or right; 1 (or -1) all the way round, looking back.
    float cameraLook() const { return _held ? 0.0f : _look; }

    // A device's values for this frame, reported in the Input phase by systems added after this
    // one; the car reads them in the next frame's physics steps.
    void Report(const VehicleInputs& inputs, float cameraLook = 0.0f);
    // Holds these values over the devices until Release.
    void Hold(const VehicleInputs& inputs) { _held = inputs; }
    void Release() { _held.reset(); }
    bool IsHeld() const { return _held.has_value(); }

    // A car noting, at this moment of real time, that it drives by these controls; the
    // on-screen pedals show only while one does.
    void NoteCarListening(double unscaledTime) { _carListenedAt = unscaledTime; }
    // Whether a car drove by the controls within the last half second of real time (a paused
    // game runs no physics steps, so its pedals go).
    bool IsCarListening(double unscaledTime) const {
        return _carListenedAt >= 0.0 && unscaledTime - _carListenedAt <= 0.5;
    }

    // Devices report afresh every frame: the Input phase starts from rest.
    void Input(World&) override;

  private:
    double _carListenedAt = -1.0;
    VehicleInputs _devices;
    float _look = 0.0f;
    std::optional<VehicleInputs> _held;
};

}  // namespace cardrive::platform
